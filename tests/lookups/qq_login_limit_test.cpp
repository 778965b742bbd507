// SPDX-License-Identifier: MIT
#include "lookups/qq_login_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "core/charset.h"
#include "tests/support/by_name.h"
#include "tests/support/loopback.h"

namespace qirvo {
namespace {

using test::PrintTo;

// UTF-8 pages by account, as the security centre sends them; others get an empty body.
const std::map<std::string, std::string>& Pages() {
  // Pages go out as UTF-8 with the bytes as written. The rows cover each phrase alone, both
  // phrases together, neither phrase, the © character outside GB2312 next to either phrase, a
  // stray 0xFF byte that is not UTF-8, and no page at all (10008).
  static const std::map<std::string, std::string> pages = {
      {"10001", "<html><p>您的QQ可以正常登录</p></html>"},
      {"10002", "<html><p>请输入不能登录的帐号</p></html>"},
      {"10003", "<html><p>请输入不能登录的帐号</p><p>您的QQ可以正常登录</p></html>"},
      {"10004", "<html><p>该帐号已被限制登录</p></html>"},
      {"10005", "<html><p>您的QQ可以正常登录</p><footer>© 1998-2014 Tencent</footer></html>"},
      {"10006", "<html><p>您的QQ可以正常登录</p>\xFF</html>"},
      {"10007", "<html><p>请输入不能登录的帐号</p><footer>©</footer></html>"},
  };
  return pages;
}

// The root route answers the online probe. The limit route looks up the account parameter
// undecoded, which works because every account here is ASCII digits, and it counts each call.
class QqLoginLimit : public testing::Test {
 protected:
  QqLoginLimit()
      : server_([this](httplib::Server& s) {
          s.Get("/", [](const auto&, auto& res) { res.set_content("home", "text/html"); });
          s.Get("/cn2/login_limit/limit_detail_v2",
                [this](const httplib::Request& req, httplib::Response& res) {
                  ++requests_;
                  const auto it = Pages().find(req.get_param_value("account"));
                  // The content type names UTF-8, unlike the GBK pages of the other services, so
                  // the checker must convert to GBK itself.
                  if (it != Pages().end()) res.set_content(it->second, "text/html; charset=utf-8");
                });
        }),
        services_(Services::At(server_.Base())),
        net_(services_.probe) {}

  // Check converts the account to GBK and converts the verdict back to UTF-8 for comparison with
  // the table.
  std::string Check(std::string_view account) {
    return GbkToUtf8(CheckQqLoginLimit(Utf8ToGbk(account), net_, services_).text);
  }

  std::atomic<int> requests_ = 0;
  test::HttpServer server_;
  Services services_;
  CurlNetwork net_;
};

struct LimitCase {
  const char* name;
  std::string account;
  std::string expected;
};

class LimitTable : public QqLoginLimit, public testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTable, GivesTheVerdictOrTheMessage) {
  EXPECT_EQ(Check(GetParam().account), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitTable,
    testing::Values(LimitCase{"CanLogIn", "10001", "查询完毕,你的QQ可以正常登录！"},
                    LimitCase{"NoSuchAccount", "10002", "错误,你输入的QQ号不存在！"},
                    LimitCase{"BothPhrasesFirstWins", "10003", "查询完毕,你的QQ可以正常登录！"},
                    LimitCase{"NeitherPhraseIsBarred", "10004", "查询完毕,你的QQ号不能正常登录！"},
                    LimitCase{"CharacterOutsideGb2312", "10005", "查询完毕,你的QQ可以正常登录！"},
                    LimitCase{"OutsideGb2312SecondPhrase", "10007", "错误,你输入的QQ号不存在！"},
                    LimitCase{"InvalidUtf8", "10006", "错误,请重新查询！"},
                    LimitCase{"EmptyPage", "10008", "错误,请重新查询！"}),
    test::ByName());
// clang-format on

// Callers read the verdict from the outcome: an unknown account is no answer, but a status.
TEST_F(QqLoginLimit, OutcomesSayWhetherTheyAnsweredAndTheStatus) {
  // Each row gives the account, whether the outcome counts as answered, and the single status
  // field expected. A null status means the outcome must carry no fields.
  const struct {
    const char* account;
    bool answered;
    const char* status;  // nullptr: no fields at all
  } cases[] = {{"10001", true, "normal"},
               {"10004", true, "barred"},
               {"10002", false, "unknown-account"},
               {"10008", false, nullptr},
               {"", false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    // The account goes in unconverted, since ASCII digits are the same bytes in GBK.
    const Outcome outcome = CheckQqLoginLimit(c.account, net_, services_);
    EXPECT_EQ(outcome.answered, c.answered);
    if (!c.status) {
      EXPECT_TRUE(outcome.fields.empty());
      continue;
    }
    ASSERT_EQ(outcome.fields.size(), 1u);
    EXPECT_EQ(outcome.fields[0].first, "status");
    // The field's value is a variant. std::get<Text> throws if it holds another type, which fails
    // the test.
    EXPECT_EQ(std::get<Text>(outcome.fields[0].second), c.status);
  }
}

TEST_F(QqLoginLimit, EmptyInputMakesNoRequestAtAll) {
  // A RawServer whose handler sends nothing stands in as the probe, so any probe request would
  // still be recorded. Both it and the page counter must stay untouched.
  test::RawServer probe([](int, const std::string&) {});
  Services watched = services_;
  watched.probe = probe.Base() + "/";
  CurlNetwork net(watched.probe);
  EXPECT_EQ(GbkToUtf8(CheckQqLoginLimit("", net, watched).text), "请输入QQ帐号！");
  EXPECT_TRUE(probe.Requests().empty());
  EXPECT_EQ(requests_, 0);
}

TEST_F(QqLoginLimit, OfflineGivesTheNetworkMessage) {
  Services offline = services_;
  offline.probe = "http://192.0.2.1/";
  // The callable always returns false, so the online check fails and the network message comes
  // back before any page request.
  CurlNetwork net(offline.probe, {}, [] { return false; });
  EXPECT_EQ(GbkToUtf8(CheckQqLoginLimit("10001", net, offline).text), "错误,请检查你的网络设置！");
  EXPECT_EQ(requests_, 0);
}

}  // namespace
}  // namespace qirvo
