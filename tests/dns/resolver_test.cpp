// SPDX-License-Identifier: MIT
#include "dns/resolver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "core/idna.h"
#include "tests/support/by_name.h"
#include "tests/support/dns_server.h"

namespace qirvo {

// Lets gtest print a ResolvedAddress in failure messages as its ip and family. It sits in
// namespace qirvo beside the type, so argument-dependent lookup finds it.
void PrintTo(const ResolvedAddress& a, std::ostream* os) { *os << a.ip << " (" << a.family << ")"; }

namespace {

using test::PrintTo;
using testing::ElementsAre;

// One Dnsmasq serves every test of the suite through Ask. InvalidNames derives from this fixture,
// so its suite starts a server of its own as well.
class ResolverTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Fixed records: a name with both families, a name with two IPv4 addresses, an IPv6-only name,
    // a two-step alias chain, names under a punycode label, and the long chain added below.
    std::vector<std::string> records = {
        "--host-record=edge.test,93.184.216.34,2606:2800:220:1:248:1893:25c8:1946",
        "--host-record=two.test,192.0.2.1",
        "--host-record=two.test,192.0.2.2",
        "--address=/v6only.test/2001:db8::7",
        "--cname=www.test,mid.test",
        "--cname=mid.test,edge.test",
        "--host-record=xn--fiqs8s.test,192.0.2.9",
        "--host-record=c20.test,192.0.2.20",
        "--host-record=www.xn--fiqs8s.test,192.0.2.10",
    };
    // Adds 19 aliases, c1 → c2 → … → c20, so only c20.test holds an address.
    for (int i = 1; i < 20; ++i)  // a chain longer than any limit of ours
      records.push_back("--cname=c" + std::to_string(i) + ".test,c" + std::to_string(i + 1) +
                        ".test");
    // dns_ is a raw pointer created here and deleted in TearDownTestSuite.
    dns_ = new test::Dnsmasq(records);
  }
  static void TearDownTestSuite() { delete dns_; }

  static Resolution Ask(std::string_view name) {
    // The 3000 ms is the patience for the whole question.
    return Resolve(name, {dns_->Address(), std::chrono::milliseconds(3000)});
  }

  static inline test::Dnsmasq* dns_ = nullptr;
};

TEST_F(ResolverTest, EveryAddressOfBothFamilies) {
  ASSERT_TRUE(dns_->Running());
  const Resolution r = Ask("edge.test");
  EXPECT_EQ(r.failure, ResolveFailure::kNone);
  // name keeps the text as asked, and cnames stays empty when no alias is followed.
  EXPECT_EQ(r.name, "edge.test");
  EXPECT_TRUE(r.cnames.empty());
  EXPECT_THAT(r.addresses, testing::UnorderedElementsAre(
                               ResolvedAddress{"93.184.216.34", 4},
                               ResolvedAddress{"2606:2800:220:1:248:1893:25c8:1946", 6}));
  EXPECT_THAT(Ask("two.test").addresses,
              testing::UnorderedElementsAre(ResolvedAddress{"192.0.2.1", 4},
                                            ResolvedAddress{"192.0.2.2", 4}));
  // A trailing dot, the fully qualified form, is accepted.
  EXPECT_THAT(Ask("v6only.test.").addresses, ElementsAre(ResolvedAddress{"2001:db8::7", 6}));
}

TEST_F(ResolverTest, FollowsTheChainOfAliasesInOrder) {
  const Resolution r = Ask("WWW.test");  // names are not case-sensitive
  EXPECT_EQ(r.failure, ResolveFailure::kNone);
  // cnames lists each alias target in the order followed, mid then edge, and leaves out the name
  // asked.
  EXPECT_THAT(r.cnames, ElementsAre("mid.test", "edge.test"));
  EXPECT_EQ(r.addresses.size(), 2u);
}

TEST_F(ResolverTest, FollowsALongChainToItsEnd) {
  const Resolution r = Ask("c1.test");
  // The test expects all 19 links to be followed, with the last one ending on c20.test.
  ASSERT_EQ(r.cnames.size(), 19u);
  EXPECT_EQ(r.cnames.back(), "c20.test");
  EXPECT_THAT(r.addresses, ElementsAre(ResolvedAddress{"192.0.2.20", 4}));
}

TEST_F(ResolverTest, ANameThatDoesNotExist) {
  const Resolution r = Ask("missing.test");
  // kNoSuchName is the server saying the name does not exist, which is kept apart from kRefused
  // and kNoAnswer.
  EXPECT_EQ(r.failure, ResolveFailure::kNoSuchName);
  EXPECT_EQ(FailureMessage(r.failure), "错误,该域名不存在！");
  EXPECT_TRUE(r.addresses.empty());
}

// What a browser sends: IDNA 2008 with the UTS 46 mapping of full-width forms and "。".
TEST_F(ResolverTest, InternationalisedNamesAreAskedInTheirAsciiForm) {
  // The record is stored only under the name's ASCII form, so a hit shows the name was converted
  // before the question went out.
  EXPECT_THAT(Ask("中国.test").addresses, ElementsAre(ResolvedAddress{"192.0.2.9", 4}));
  const Resolution r = Ask("ＷＷＷ.中国。test");
  EXPECT_EQ(r.name, "ＷＷＷ.中国。test") << "shown as asked";
  EXPECT_THAT(r.addresses, ElementsAre(ResolvedAddress{"192.0.2.10", 4}));
  EXPECT_EQ(ToAsciiName("中国.cn"), "xn--fiqs8s.cn");
  // An empty label or a leading hyphen is still refused once it has been converted.
  for (const char* bad : {"中国..test", "-中国.test"})
    EXPECT_EQ(Ask(bad).failure, ResolveFailure::kInvalidName) << bad;
}

// A refusal is not silence: the server answered, and said no.
TEST_F(ResolverTest, AServerThatRefusesIsToldApartFromOneThatIsSilent) {
  const auto start = std::chrono::steady_clock::now();
  const Resolution r = Ask("www.example.org");  // outside .test, and no upstream to ask
  EXPECT_EQ(r.failure, ResolveFailure::kRefused);
  EXPECT_EQ(FailureMessage(r.failure), "错误,DNS服务器拒绝了查询！");
  // Under one second, where the patience is 3000 ms, shows that a refusal ends the wait at once.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

TEST_F(ResolverTest, AServerThatNeverAnswersIsGivenUpOnInTime) {
  const test::SilentDnsServer silent;
  const auto start = std::chrono::steady_clock::now();
  // 600 ms covers the whole question here.
  const Resolution r = Resolve("edge.test", {silent.Address(), std::chrono::milliseconds(600)});
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.failure, ResolveFailure::kNoAnswer);
  EXPECT_EQ(FailureMessage(r.failure), "错误,DNS服务器没有应答！");
  // The lower bound leaves 100 ms for timers that fire a little early.
  EXPECT_GE(waited, std::chrono::milliseconds(500));
  // The patience is for the whole question: applied to each try, it would be three times it.
  EXPECT_LT(waited, std::chrono::milliseconds(1500));
}

TEST_F(ResolverTest, NoServerOnThePortIsNoAnswerAtOnce) {
  int fd = -1;
  // BindUdp returns a port that was just bound, with its socket in fd.
  const int port = test::BindUdp(fd);
  ::close(fd);  // nobody there: the kernel refuses
  // A refused port is reported as kNoAnswer, the same as silence. kRefused is kept for a server
  // that answers with a refusal.
  EXPECT_EQ(Resolve("edge.test", {"127.0.0.1:" + std::to_string(port)}).failure,
            ResolveFailure::kNoAnswer);
}

// One row: a gtest name and the text to resolve.
struct NameCase {
  const char* name;
  std::string input;
};

// Inherits ResolverTest's suite setup, so a Dnsmasq runs for these cases too, although they never
// use it.
class InvalidNames : public ResolverTest, public testing::WithParamInterface<NameCase> {};

// Refused before any question goes out: no server is named, so one asked would fail the test.
TEST_P(InvalidNames, AreRefusedWithoutAsking) {
  const Resolution r = Resolve(GetParam().input, {"127.0.0.1:1"});
  EXPECT_EQ(r.failure, ResolveFailure::kInvalidName);
  EXPECT_EQ(FailureMessage(r.failure), "错误,不是有效的域名！");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InvalidNames, testing::Values(
    NameCase{"Empty", ""},
    NameCase{"Space", "a b.test"},
    NameCase{"Slash", "a/b.test"},
    NameCase{"Url", "http://edge.test/"},
    NameCase{"Port", "edge.test:80"},
    NameCase{"EmptyLabel", "a..test"},
    NameCase{"LeadingDot", ".test"},
    NameCase{"LeadingHyphen", "-a.test"},
    NameCase{"TrailingHyphen", "a-.test"},
    NameCase{"LongLabel", std::string(64, 'a') + ".test"},
    NameCase{"LongName", std::string(250, 'a').replace(60, 1, ".").replace(120, 1, ".")
                             .replace(180, 1, ".") + ".test"},
    NameCase{"NotUtf8", "a\xff.test"},
    NameCase{"Nul", std::string("a\0b.test", 8)},
    NameCase{"NotQuiteAnAddress", "1.2.3.4.5:"}),
    test::ByName());
// clang-format on

TEST(Resolve, AnAddressIsItsOwnAnswer) {
  // An address literal is its own answer and no server is asked. It comes back in lower case.
  const Resolution r = Resolve("2001:DB8::1", {"127.0.0.1:1"});
  EXPECT_EQ(r.failure, ResolveFailure::kNone);
  EXPECT_THAT(r.addresses, ElementsAre(ResolvedAddress{"2001:db8::1", 6}));
}

TEST(Resolve, DnsServersAreAddressesWithAnOptionalPort) {
  // A port follows an IPv4 address directly, but an IPv6 address needs brackets around it before a
  // port.
  for (const char* good :
       {"127.0.0.1", "127.0.0.1:5353", "::1", "[::1]", "[::1]:53", "[2001:db8::1]:65535"})
    EXPECT_TRUE(IsDnsServer(good)) << good;
  // Rejected: names instead of addresses, an empty or zero port, a port over 65535, a non-digit in
  // the port, unbalanced brackets, and an incomplete IPv4 address.
  for (const char* bad : {"", "localhost", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536",
                          "127.0.0.1:5x", "[::1", "[::1]:", "[::1]x", "::1:53x", "1.2.3"})
    EXPECT_FALSE(IsDnsServer(bad)) << bad;
}

}  // namespace
}  // namespace qirvo
