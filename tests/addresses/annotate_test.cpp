// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "addresses/address_scanner.h"
#include "addresses/annotator.h"
#include "core/charset.h"
#include "tests/support/by_name.h"

namespace qirvo {
namespace {

using test::PrintTo;
using testing::ElementsAreArray;

struct ScanCase {
  const char* name;
  std::string text;
  std::vector<std::string> found;
  bool gbk = false;  // read by GBK characters
};

class Scanning : public testing::TestWithParam<ScanCase> {};

TEST_P(Scanning, FindsTheAddressesThatStandOnTheirOwn) {
  std::vector<std::string> found;
  for (const Span& s : FindAddresses(GetParam().text, false, GetParam().gbk))
    found.push_back(GetParam().text.substr(s.start, s.size));
  EXPECT_THAT(found, ElementsAreArray(GetParam().found));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Scanning, testing::Values(
    ScanCase{"Alone", "8.8.8.8", {"8.8.8.8"}},
    ScanCase{"StartAndEndOfLine", "1.2.3.4 - - x 5.6.7.8", {"1.2.3.4", "5.6.7.8"}},
    ScanCase{"Brackets", "[10.0.0.1] (10.0.0.2) <10.0.0.3>", {"10.0.0.1", "10.0.0.2", "10.0.0.3"}},
    ScanCase{"WithPort", "8.8.8.8:53 [2001:db8::1]:443", {"8.8.8.8", "2001:db8::1"}},
    ScanCase{"Url", "http://1.2.3.4/a?b=5.6.7.8&c", {"1.2.3.4", "5.6.7.8"}},
    ScanCase{"AfterEquals", "ip=1.2.3.4,port=80;", {"1.2.3.4"}},
    ScanCase{"SentenceEnd", "from 1.2.3.4. Then 2001:db8::2.", {"1.2.3.4", "2001:db8::2"}},
    ScanCase{"Ellipsis", "1.2.3.4...", {"1.2.3.4"}},
    ScanCase{"LongerNumber", "11.2.3.4.5 1.2.3.4.5 123.1.2.3.4", {}},
    ScanCase{"DigitsAround", "01.2.3.4 1.2.3.45678 1.2.3.4a", {}},
    ScanCase{"Letters", "v1.2.3.4 a1.2.3.4 x.1.2.3.4 1.2.3.4x 1.2.3.4.com", {}},
    ScanCase{"OctetTooBig", "256.1.1.1 1.2.3.999", {}},
    ScanCase{"Version", "version 1.2.3", {}},
    ScanCase{"AfterAWordAndColon", "client:1.2.3.4 ip:2001:db8::9", {"1.2.3.4", "2001:db8::9"}},
    ScanCase{"Compressed6", "::1 fe80::1 ::ffff:1.2.3.4", {"::1", "fe80::1", "::ffff:1.2.3.4"}},
    ScanCase{"Full6", "2001:0db8:0000:0000:0000:ff00:0042:8329",
             {"2001:0db8:0000:0000:0000:ff00:0042:8329"}},
    ScanCase{"NotSix", ":: std::vector a::b 12:34:56 00:1a:2b:3c:4d:5e", {}},
    ScanCase{"ZoneStops", "fe80::1%eth0", {"fe80::1"}},
    ScanCase{"Utf8Around", "来自1.2.3.4的请求，地址2001:db8::1。", {"1.2.3.4", "2001:db8::1"}},
    ScanCase{"GbkAround", Gbk("来自1.2.3.4的请求"), {"1.2.3.4"}},
    ScanCase{"TabsAndQuotes", "\"8.8.4.4\"\t'9.9.9.9'", {"8.8.4.4", "9.9.9.9"}},
    // Lines of a Debian machine's dpkg and apt logs: versions, no address.
    ScanCase{"DpkgRevision", "2025-06-24 14:37:47 install alsa-topology-conf:all <none> 1.2.5.1-2", {}},
    ScanCase{"DpkgEpochAndPlus", "status installed imagemagick-6-common:all 8:6.9.11.60+dfsg-1.6+deb12u16", {}},
    ScanCase{"AptHistory", "Install: mesa-vulkan-drivers:amd64 (1.3.239.0-1, automatic), x (2.0.1.1~rc1)", {}},
    // Lines of the public log collections: every address noted.
    ScanCase{"OpenSsh", "Failed password for root from 183.62.140.253 port 22 ssh2", {"183.62.140.253"}},
    ScanCase{"Apache", "[Sun Dec 04 04:47:44 2005] [error] [client 218.76.139.20] Directory index",
             {"218.76.139.20"}},
    ScanCase{"Hdfs", "Receiving block blk_-16 src: /10.250.19.102:54106 dest: /10.250.19.102:50010",
             {"10.250.19.102", "10.250.19.102"}},
    ScanCase{"Zookeeper", "Notification: 1 (n.leader), 0x0 (n.zxid), /10.10.34.11:3888", {"10.10.34.11"}},
    ScanCase{"Proxifier", "chrome.exe - 203.208.41.14:443 open through proxy proxy.cse.cuhk.edu.hk:5070",
             {"203.208.41.14"}},
    ScanCase{"Range", "--src-range 10.0.0.1-10.0.0.9", {"10.0.0.1", "10.0.0.9"}},
    ScanCase{"AfterInterfaceName", "en0:2607:f140::1 eth0:2001:db8::1 eth0:1.2.3.4",
             {"2607:f140::1", "2001:db8::1", "1.2.3.4"}},
    ScanCase{"InterfaceNameNotAnAddress", "eth0::1 en0:ff", {}},
    // 與 說 時 開 門 間: GBK characters whose second byte is an ASCII letter.
    ScanCase{"GbkSecondByteLetter", Gbk("與1.2.3.4說2001:db8::5時") + "\n" + Gbk("開8.8.8.8門9.9.9.9間"),
             {"1.2.3.4", "2001:db8::5", "8.8.8.8", "9.9.9.9"}, true},
    ScanCase{"GbkReadAsBytes", Gbk("與1.2.3.4"), {}},  // as UTF-8 the "c" joins the number
    ScanCase{"Nothing", "", {}}),
    test::ByName());
// clang-format on

// Describes each address by its text and counts how often it was asked.
struct Recorder {
  std::map<std::string, int> asked;
  Annotator::Describer Describer() {
    return [this](std::string_view a) {
      ++asked[std::string(a)];
      return "at " + std::string(a);
    };
  }
};

std::string AnnotateWhole(std::string_view text, Recorder& recorder) {
  Annotator annotator(recorder.Describer());
  std::string out;
  annotator.Feed(text, out);
  annotator.Finish(out);
  return out;
}

TEST(Annotator, InsertsAfterEachAddressAndCopiesEverythingElseByteForByte) {
  Recorder r;
  const std::string gbk = Gbk("来自") + "8.8.8.8" + Gbk("的请求");
  EXPECT_EQ(AnnotateWhole("a 1.2.3.4\r\n\xFF\x00 b\n" + gbk + "\nno end 5.6.7.8", r),
            "a 1.2.3.4 [at 1.2.3.4]\r\n\xFF\x00 b\n" + Gbk("来自") + "8.8.8.8 [at 8.8.8.8]" +
                Gbk("的请求") + "\nno end 5.6.7.8 [at 5.6.7.8]");
  EXPECT_EQ(AnnotateWhole("nothing to see\n\n", r), "nothing to see\n\n");
}

TEST(Annotator, DescribesEachDistinctAddressOnce) {
  Recorder r;
  std::string log;
  for (int i = 0; i < 1000; ++i) log += "GET / from 10.0.0." + std::to_string(i % 3) + "\n";
  Annotator annotator(r.Describer());
  std::string out;
  for (size_t at = 0; at < log.size(); at += 100) annotator.Feed(log.substr(at, 100), out);
  annotator.Finish(out);
  EXPECT_EQ(r.asked,
            (std::map<std::string, int>{{"10.0.0.0", 1}, {"10.0.0.1", 1}, {"10.0.0.2", 1}}));
}

TEST(Annotator, WritesEachLineAsSoonAsItIsWholeAndNeverCutsAnAddress) {
  Recorder r;
  Annotator annotator(r.Describer());
  std::string out;
  annotator.Feed("first 1.2.", out);
  EXPECT_EQ(out, "");  // the address may go on
  annotator.Feed("3.4\nsecond 5.6", out);
  EXPECT_EQ(out, "first 1.2.3.4 [at 1.2.3.4]\n");
  annotator.Feed(".7.8.9\n", out);  // the second line's "5.6.7.8.9" is no address
  EXPECT_EQ(out, "first 1.2.3.4 [at 1.2.3.4]\nsecond 5.6.7.8.9\n");
}

// A line longer than the annotator holds: an address across the point where it writes out is
// still whole and noted once, after itself; a word that fills the stretch keeps what follows
// it from being taken for an address.
TEST(Annotator, LinesLongerThanItHoldsNeverSplitAnAddress) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {std::string(65525, ',') + "8.22.190.180\n",
       std::string(65525, ',') + "8.22.190.180 [at 8.22.190.180]\n"},
      {std::string(65530, '-') + "2001:db8::1 x\n",
       std::string(65530, '-') + "2001:db8::1 [at 2001:db8::1] x\n"},
      {std::string(65536, 'a') + "8.8.8.8\n", std::string(65536, 'a') + "8.8.8.8\n"},
      {std::string(200000, '=') + "1.2.3.4", std::string(200000, '=') + "1.2.3.4 [at 1.2.3.4]"},
  };
  for (const Case& c : cases)
    for (size_t piece : {size_t{1000}, size_t{65536}, c.text.size()}) {
      Recorder r;
      Annotator annotator(r.Describer());
      std::string out;
      for (size_t at = 0; at < c.text.size(); at += piece)
        annotator.Feed(std::string_view(c.text).substr(at, piece), out);
      annotator.Finish(out);
      EXPECT_TRUE(out == c.expected)
          << "pieces of " << piece << ", ends " << out.substr(out.size() - 40);
    }
}

// Read by GBK characters, a long line is never cut between the two bytes of one: the piece
// after it would start with a letter ("與" is C5 63) glued to the address.
TEST(Annotator, GbkLinesLongerThanItHoldsAreCutBetweenCharacters) {
  const std::string yu = Gbk("與");
  std::string text = "x";
  for (int i = 0; i < 32768; ++i) text += yu;  // the 64 KiB mark falls inside the last one
  text += "1.2.3.4\n";
  Recorder r;
  Annotator annotator(r.Describer(), true);
  std::string out;
  for (size_t at = 0; at < text.size(); at += 4096)
    annotator.Feed(std::string_view(text).substr(at, 4096), out);
  annotator.Finish(out);
  EXPECT_TRUE(out == text.substr(0, text.size() - 1) + " [at 1.2.3.4]\n") << out.substr(65530);
}

// Whatever the pieces the input arrives in, the output is the same.
TEST(Annotator, PiecesOfAnySizeGiveTheSameOutput) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "x" + std::to_string(i) + " 10.0." + std::to_string(i) +
            ".1 2001:db8::" + std::to_string(i) + (i % 7 ? "\n" : " ");
  text += std::string(200000, 'a') + " 1.2.3.4 " + std::string(70000, ' ') + "5.6.7.8";
  Recorder r;
  const std::string whole = AnnotateWhole(text, r);
  for (size_t piece : {1u, 7u, 4096u, 65536u}) {
    Annotator annotator(r.Describer());
    std::string out;
    for (size_t at = 0; at < text.size(); at += piece) annotator.Feed(text.substr(at, piece), out);
    annotator.Finish(out);
    EXPECT_EQ(out, whole) << "pieces of " << piece;
  }
  EXPECT_EQ(r.asked.count("1.2.3.4"), 1u);
  EXPECT_EQ(r.asked.count("5.6.7.8"), 1u);
}

}  // namespace
}  // namespace qirvo
