// SPDX-License-Identifier: MIT
#include "lookups/ip_query.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "core/charset.h"
#include "tests/support/by_name.h"
#include "tests/support/loopback.h"

namespace qirvo {
namespace {

using test::PrintTo;

using namespace std::chrono_literals;

// Builds a page with the two red spans the lookups read: the first holds the IP and the second the
// location. The "UPPER.test" entry shows the same markers are also found in capitals.
std::string LocationPage(std::string_view ip, std::string_view location) {
  return "<html><body><h1>IP查询</h1>\r\n<p>您所查IP地址是：<span class=\"bred\">" +
         std::string(ip) + "</span>，&nbsp;属于：<span class=\"bred\">" + std::string(location) +
         "</span></p>\r\n</body></html>";
}

// What the IP-location service answers, by the `ip` it is asked about (UTF-8 here, GBK on
// the wire). An input without an entry gets an empty body.
const std::map<std::string, std::string>& Pages() {
  // Keys are the decoded ip parameter. In "both.test" and "errorpage.test", the error-page phrases
  // come before the spans, so the tables can show that those phrases win over a parsable IP or an
  // unresolvable one.
  static const std::map<std::string, std::string> pages = {
      {"example.com", LocationPage("93.184.216.34", "美国 加利福尼亚州 洛杉矶")},
      {"xn--fsqu00a.cn", LocationPage("1.2.3.4", "中国 北京市")},  // 例子.cn, as browsers send it
      {"1.2.3.4", LocationPage("1.2.3.4", "中国 北京市")},
      {"1.2.3.4 x", LocationPage("1.2.3.4", "中国 北京市")},
      {"10.0.0.1", LocationPage("10.0.0.1", "()")},
      {"nowhere.test", LocationPage("该地址无法解析为Ip", "")},
      {"both.test", "<h1>无效的域名</h1>无效的IP地址" + LocationPage("该地址无法解析为Ip", "")},
      {"errorpage.test", "<h1>无效的域名</h1>无效的IP地址" + LocationPage("5.6.7.8", "某地")},
      {"nomarkers.test", "<html><body>维护中</body></html>"},
      {"noplace.test",
       "所查IP地址是：<span class=\"bred\">5.6.7.8</span>，&nbsp;属于：<span "
       "class=\"bred\">"},
      {"UPPER.test",
       "<P>所查IP地址是：<SPAN CLASS=\"BRED\">9.9.9.9</SPAN>，&NBSP;属于：<SPAN "
       "CLASS=\"BRED\">某处</SPAN></P>"},
  };
  return pages;
}

class IpQuery : public testing::Test {
 protected:
  IpQuery()
      : server_([this](httplib::Server& s) {
          s.Get("/", [](const auto&, auto& res) { res.set_content("home", "text/html"); });
          // The ip parameter arrives in GBK and is decoded to UTF-8 before the map lookup. An
          // input without an entry leaves the response body empty.
          s.Get("/today.asp", [this](const httplib::Request& req, httplib::Response& res) {
            ++pageRequests_;
            const auto it = Pages().find(GbkToUtf8(req.get_param_value("ip")));
            if (it != Pages().end()) res.set_content(Gbk(it->second), "text/html");
          });
        }),
        services_(Services::At(server_.Base())),
        net_(services_.probe) {}

  // Domain and Ip take and return UTF-8 so the tables stay readable. The lookups themselves take
  // and give GBK.
  std::string Domain(std::string_view input) {
    return GbkToUtf8(LookupDomain(Utf8ToGbk(input), net_, services_).text);
  }
  std::string Ip(std::string_view input) {
    return GbkToUtf8(LookupIp(Utf8ToGbk(input), net_, services_).text);
  }

  // Atomic because the handler runs on the server's threads while the test body reads the count.
  std::atomic<int> pageRequests_ = 0;
  // Members are initialised in declaration order, so services_ can read server_.Base() and net_
  // can read services_.probe. Reordering these three fields would break that.
  test::HttpServer server_;
  Services services_;
  CurlNetwork net_;
};

struct LookupCase {
  const char* name;
  std::string input;
  std::string expected;
};

class DomainTable : public IpQuery, public testing::WithParamInterface<LookupCase> {};

TEST_P(DomainTable, WritesTheResultOrTheMessage) {
  EXPECT_EQ(Domain(GetParam().input), GetParam().expected);
  // A result is an answer with its three pieces; every message is no answer, no pieces.
  const Outcome o = LookupDomain(Utf8ToGbk(GetParam().input), net_, services_);
  // For "ThreeLines" this means answered is true with three fields. Any 错误 message means answered
  // is false and there are no fields.
  EXPECT_EQ(o.answered, GetParam().expected.starts_with("所查域名"));
  EXPECT_EQ(o.fields.size(), o.answered ? 3u : 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, DomainTable,
    testing::Values(
        LookupCase{"ThreeLines", "example.com",
                   "所查域名：example.com\r\n\r\n所查IP：93.184.216.34\r\n\r\n"
                   "地理位置：美国 加利福尼亚州 洛杉矶"},
        LookupCase{"ChineseName", "例子.cn",
                   "所查域名：例子.cn\r\n\r\n所查IP：1.2.3.4\r\n\r\n地理位置：中国 北京市"},
        LookupCase{"ChineseNameFullWidthDot", "例子。cn",
                   "所查域名：例子。cn\r\n\r\n所查IP：1.2.3.4\r\n\r\n地理位置：中国 北京市"},
        LookupCase{"NameWithNoIdnaForm", "例子..cn", "错误,无效的域名无效的IP地址！"},
        LookupCase{"MarkersInCapitals", "UPPER.test",
                   "所查域名：UPPER.test\r\n\r\n所查IP：9.9.9.9\r\n\r\n地理位置：某处"},
        LookupCase{"EmptyLocationIsNoError", "noplace.test",
                   "所查域名：noplace.test\r\n\r\n所查IP：5.6.7.8\r\n\r\n地理位置："},
        LookupCase{"AddressEchoed", "1.2.3.4", "错误,无效的域名无效的IP地址！"},
        LookupCase{"NoIpInPage", "nomarkers.test", "错误,无效的域名无效的IP地址！"},
        LookupCase{"ErrorPage", "errorpage.test", "错误,无效的域名无效的IP地址！"},
        LookupCase{"Unresolvable", "nowhere.test", "错误,该地址无法解析为Ip！"},
        LookupCase{"ErrorPageBeatsUnresolvable", "both.test", "错误,无效的域名无效的IP地址！"},
        LookupCase{"NothingFetched", "unknown.test", "错误,无效的域名无效的IP地址！"}),
    test::ByName());
// clang-format on

class IpTable : public IpQuery, public testing::WithParamInterface<LookupCase> {};

TEST_P(IpTable, WritesTheResultOrTheMessage) {
  EXPECT_EQ(Ip(GetParam().input), GetParam().expected);
  const Outcome o = LookupIp(Utf8ToGbk(GetParam().input), net_, services_);
  // The same rule holds with two fields. "PageWithoutMarkers" counts as answered with an empty
  // location, whereas the domain lookup's "NoIpInPage" is an error message.
  EXPECT_EQ(o.answered, GetParam().expected.starts_with("所查IP"));
  EXPECT_EQ(o.fields.size(), o.answered ? 2u : 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, IpTable,
    testing::Values(
        LookupCase{"Location", "1.2.3.4", "所查IP：1.2.3.4\r\n\r\n地理位置：中国 北京市"},
        LookupCase{"InvalidAddress", "10.0.0.1", "错误,无效的IP地址！"},
        LookupCase{"PageWithoutMarkers", "nomarkers.test", "所查IP：nomarkers.test\r\n\r\n地理位置："},
        LookupCase{"NothingFetched", "unknown.test", "错误,请重新查询！"}),
    test::ByName());
// clang-format on

TEST_F(IpQuery, EmptyInputAsksForOneWithoutTouchingTheNetwork) {
  // Port 1 refuses every connection. The prompts, together with a zero page count, show that empty
  // input is answered before anything is fetched.
  CurlNetwork unreachable("http://127.0.0.1:1/");
  EXPECT_EQ(GbkToUtf8(LookupDomain("", unreachable, services_).text), "请输入网站域名地址！");
  EXPECT_EQ(GbkToUtf8(LookupIp("", unreachable, services_).text), "错误,请输入IP地址！");
  EXPECT_EQ(pageRequests_, 0);
}

TEST_F(IpQuery, OfflineGivesTheNetworkMessageAndFetchesNoPage) {
  Services offline = services_;
  offline.probe = "http://192.0.2.1/";
  // The callable given to CurlNetwork always returns false, so the online check fails. Both
  // lookups stop with the network message, and /today.asp is never asked.
  CurlNetwork net(offline.probe, {}, [] { return false; });
  EXPECT_EQ(GbkToUtf8(LookupDomain("example.com", net, offline).text), "错误,请检查你的网络设置！");
  EXPECT_EQ(GbkToUtf8(LookupIp("1.2.3.4", net, offline).text), "错误,请检查你的网络设置！");
  EXPECT_EQ(pageRequests_, 0);
}

TEST_F(IpQuery, FailedFetchAfterTheOnlineCheck) {
  Services broken = services_;
  // The probe still reaches the live server, so the online check passes and only the page fetch
  // fails. The domain lookup reports that as an invalid name, and the IP lookup as a query to
  // retry.
  broken.ipLocation = "http://127.0.0.1:1";
  EXPECT_EQ(GbkToUtf8(LookupDomain("example.com", net_, broken).text),
            "错误,无效的域名无效的IP地址！");
  EXPECT_EQ(GbkToUtf8(LookupIp("1.2.3.4", net_, broken).text), "错误,请重新查询！");
}

TEST_F(IpQuery, InputWithSpacesReachesTheServiceWhole) {
  EXPECT_EQ(Ip("1.2.3.4 x"), "所查IP：1.2.3.4 x\r\n\r\n地理位置：中国 北京市");
  EXPECT_EQ(pageRequests_, 1);
}

TEST(HostileInput, GoesOutAsOneWellFormedRequestAndComesBackExactly) {
  // RawServer keeps each request's raw text. A request starting "GET / " is the probe and gets
  // "home"; anything else gets a page holding only the location span.
  test::RawServer server([](int fd, const std::string& request) {
    const std::string page = request.starts_with("GET / ")
                                 ? "home"
                                 : Gbk("<p>&nbsp;属于：<span class=\"bred\">某地</span></p>");
    test::RawServer::Send(fd, test::HttpResponse(page));
  });
  const Services services = Services::At(server.Base());
  CurlNetwork net(services.probe);
  // The input mixes URL syntax, CR LF, a percent sign, control bytes, one GBK character, and an
  // emoji that GBK cannot hold, which comes back as "?".
  const Text input = Utf8ToGbk("a&ip=b#c\r\n%41 \x01\t你😀");
  EXPECT_EQ(GbkToUtf8(LookupIp(input, net, services).text),
            "所查IP：a&ip=b#c\r\n%41 \x01\t你?\r\n\r\n地理位置：某地");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);  // the probe, then the page
  // &, #, CR, LF, space, tab, the control byte and the GBK bytes are all percent-encoded. So the
  // input can neither add a parameter nor cut the request line, and it arrives as one HTTP/1.0
  // GET.
  EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")),
            "GET /today.asp?ip=a%26ip=b%23c%0D%0A%41%20%01%09%C4%E3? HTTP/1.0");
}

TEST(HostileInput, AMegabyteOfInputIsAnsweredNotCrashedOn) {
  test::HttpServer server([](httplib::Server& s) {
    s.Get("/", [](const auto&, auto& res) { res.set_content("home", "text/html"); });
  });
  const Services services = Services::At(server.Base());
  CurlNetwork net(services.probe);
  // 1u << 20 gives 1,048,576 bytes of '7'. The server has no /today.asp route at all.
  const Text huge(1u << 20, '7');
  // The service refuses a URL this long; the lookups report that as they report any
  // page without an answer.
  EXPECT_EQ(GbkToUtf8(LookupDomain(huge, net, services).text), "错误,无效的域名无效的IP地址！");
  EXPECT_EQ(GbkToUtf8(LookupIp(huge, net, services).text), "错误,请重新查询！");
}

}  // namespace
}  // namespace qirvo
