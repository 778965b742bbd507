// SPDX-License-Identifier: MIT
// The readers of the city-level formats, on files the tests write: every look-up, every
// structural check, and the one-source rule of the composed answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/charset.h"
#include "places/describe.h"
#include "places/locator.h"
#include "places/open_place_file.h"
#include "tests/support/by_name.h"
#include "tests/support/location_files.h"

namespace qirvo {
namespace {

using testing::HasSubstr;
using namespace test;

// A file in the test's temporary folder, removed when the test ends, passed or not.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes)
      : path_(testing::TempDir() + "qirvo-" + std::to_string(::getpid()) + "-" + name) {
    WriteFile(path_, bytes);
  }
  ~TempFile() { ::unlink(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string Ipdb() {
  return MakeIpdb({{"114.114.114.0/24", "中国\t江苏省\t南京市\t电信"},
                   {"1.0.0.0/8", "澳大利亚\t\t\t"},
                   {"2400:3200::/32", "中国\t浙江省\t杭州市\t阿里云"}},
                  {"country_name", "region_name", "city_name", "isp_domain"});
}
std::string Xdb4() {
  return MakeXdb({{"1.0.0.0", "1.0.0.255", "中国|福建省|福州市|0|0"},
                  {"1.0.1.0", "1.0.3.255", "中国|广东省|广州市|电信|CN"},
                  {"114.114.114.0", "114.114.114.255", "中国|江苏省|南京市|0|CN"}},
                 2, 4);
}
// ip2region's older layout, with an ISP of two capitals that is not a country code.
std::string XdbOlder() {
  return MakeXdb({{"1.0.0.0", "1.0.0.255", "中国|0|福建省|福州市|电信"},
                  {"112.215.89.0", "112.215.89.255", "印度尼西亚|0|大雅加达|雅加达|XL"},
                  {"114.114.114.0", "114.114.114.255", "中国|0|江苏省|南京市|0"}},
                 2, 4);
}
std::string Xdb6() {
  return MakeXdb(
      {{"2400:3200::", "2400:3200:ffff:ffff:ffff:ffff:ffff:ffff", "中国|浙江省|杭州市|阿里云|CN"}},
      3, 6);
}
std::string Qqwry() {
  return MakeQqwry(
      {{"1.0.0.0", "1.0.0.255", Utf8ToGbk("美国"), Utf8ToGbk(" CZ88.NET"),
        WryStyle::kBothElsewhere},
       {"1.0.1.0", "1.0.3.255", Utf8ToGbk("广东省深圳市南山区"), Utf8ToGbk("联通"),
        WryStyle::kCountryElsewhere},
       {"114.114.114.0", "114.114.114.255", Utf8ToGbk("江苏省南京市"), Utf8ToGbk("电信")},
       {"200.0.0.0", "255.255.255.0", Utf8ToGbk("美国"), Utf8ToGbk("")},
       {"255.255.255.1", "255.255.255.255", Utf8ToGbk("纯真网络"),
        Utf8ToGbk("2024年3月6日IP数据")}});
}
std::string ZxIpv6() {
  return MakeZxIpv6(
      {{"2400::", "", "中国", "", WryStyle::kInline},
       {"2400:3200::", "", "中国\t浙江省\t杭州市", "阿里云", WryStyle::kBothElsewhere},
       {"2400:3201::", "", "中国–北京–北京", "电信", WryStyle::kCountryElsewhere}});
}

struct FindCase {
  const char* name;
  std::function<std::string()> file;
  const char* format;
  const char* address;
  const char* expected;  // "country|region|city|district|isp", or "-" for no entry
};

std::string Parts(const std::optional<Place>& p) {
  if (!p) return "-";
  return p->country + "|" + p->region + "|" + p->city + "|" + p->district + "|" + p->isp;
}

class Reader : public testing::TestWithParam<FindCase> {};

TEST_P(Reader, FindsThePlaceOfEachAddress) {
  const TempFile file("find", GetParam().file());
  const std::unique_ptr<PlaceReader> reader = OpenPlaceReader(file.path());
  EXPECT_EQ(reader->Info().format, GetParam().format);
  EXPECT_EQ(Parts(reader->Find(*ParseAddress(GetParam().address))), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Reader, testing::Values(
    FindCase{"IpdbFirst", Ipdb, "IPDB", "114.114.114.0", "中国|江苏省|南京市||电信"},
    FindCase{"IpdbLast", Ipdb, "IPDB", "114.114.114.255", "中国|江苏省|南京市||电信"},
    FindCase{"IpdbAfter", Ipdb, "IPDB", "114.114.115.0", "-"},
    FindCase{"IpdbWide", Ipdb, "IPDB", "1.255.255.255", "澳大利亚||||"},
    FindCase{"IpdbIpv6", Ipdb, "IPDB", "2400:3200::1", "中国|浙江省|杭州市||阿里云"},
    FindCase{"IpdbIpv6Outside", Ipdb, "IPDB", "2400:3300::1", "-"},
    FindCase{"XdbCodeZero", Xdb4, "ip2region xdb 2", "1.0.0.7", "中国|福建省|福州市||"},
    FindCase{"XdbOlderLayout", XdbOlder, "ip2region xdb 2", "1.0.0.7", "中国|福建省|福州市||电信"},
    FindCase{"XdbOlderIspOfTwoCapitals", XdbOlder, "ip2region xdb 2", "112.215.89.185",
             "印度尼西亚|大雅加达|雅加达||XL"},
    FindCase{"XdbSegmentStart", Xdb4, "ip2region xdb 2", "1.0.1.0", "中国|广东省|广州市||电信"},
    FindCase{"XdbSegmentEnd", Xdb4, "ip2region xdb 2", "1.0.3.255", "中国|广东省|广州市||电信"},
    FindCase{"XdbUnknownIsp", Xdb4, "ip2region xdb 2", "114.114.114.114", "中国|江苏省|南京市||"},
    FindCase{"XdbGap", Xdb4, "ip2region xdb 2", "1.0.4.0", "-"},
    FindCase{"XdbNoIpv6InIpv4File", Xdb4, "ip2region xdb 2", "2400:3200::1", "-"},
    FindCase{"XdbIpv6", Xdb6, "ip2region xdb 3", "2400:3200::8", "中国|浙江省|杭州市||阿里云"},
    FindCase{"XdbIpv6Last", Xdb6, "ip2region xdb 3", "2400:3200:ffff:ffff:ffff:ffff:ffff:ffff",
             "中国|浙江省|杭州市||阿里云"},
    FindCase{"XdbIpv6Outside", Xdb6, "ip2region xdb 3", "2400:3201::", "-"},
    FindCase{"QqwryBothRedirected", Qqwry, "qqwry.dat", "1.0.0.1", "美国||||"},
    FindCase{"QqwryCountryRedirected", Qqwry, "qqwry.dat", "1.0.2.0", "中国|广东省|深圳市|南山区|联通"},
    FindCase{"QqwryInline", Qqwry, "qqwry.dat", "114.114.114.114", "中国|江苏省|南京市||电信"},
    FindCase{"QqwryPastTheRangeEnd", Qqwry, "qqwry.dat", "114.114.115.0", "-"},
    FindCase{"QqwryBeforeTheFirst", Qqwry, "qqwry.dat", "0.1.2.3", "-"},
    FindCase{"QqwryLastRange", Qqwry, "qqwry.dat", "255.255.255.0", "美国||||"},
    FindCase{"QqwryLastAddress", Qqwry, "qqwry.dat", "255.255.255.255", "纯真网络||||2024年3月6日IP数据"},
    FindCase{"ZxCountryOnly", ZxIpv6, "ZX IPv6", "2400:1::1", "中国||||"},
    FindCase{"ZxTabs", ZxIpv6, "ZX IPv6", "2400:3200:1::", "中国|浙江省|杭州市||阿里云"},
    FindCase{"ZxDashes", ZxIpv6, "ZX IPv6", "2400:3201:ffff::", "中国|北京|北京||电信"},
    FindCase{"ZxNoIpv4", ZxIpv6, "ZX IPv6", "1.2.3.4", "-"}),
    ByName());
// clang-format on

TEST(QqwryReader, TakesItsEditionDateFromTheLastRange) {
  const TempFile file("edition", Qqwry());
  EXPECT_EQ(OpenPlaceReader(file.path())->Info().built, 1709683200);  // 2024-03-06
}

TEST(IpdbReader, ReadsTheChineseColumnsOfAFileWithSeveralLanguages) {
  const TempFile file("languages",
                      MakeIpdb({{"1.2.3.0/24", "China\tJiangsu\t中国\t江苏省"}},
                               {"country_name", "region_name"}, 1, R"({"EN":0,"CN":2})"));
  const auto place = OpenPlaceReader(file.path())->Find(*ParseAddress("1.2.3.4"));
  EXPECT_EQ(Parts(place), "中国|江苏省|||");
}

// Another program copying a file over one being read (cp new.xdb city.xdb) rewrites it in
// place: a reader holding it mapped would die of SIGBUS where the file got shorter.
TEST(Readers, AFileRewrittenInPlaceLeavesItsReaderAnsweringAsBefore) {
  const TempFile file("rewritten", Xdb4());
  const auto reader = OpenPlaceReader(file.path());
  WriteFile(file.path(), "a different file, much shorter");
  const auto place = reader->Find(*ParseAddress("114.114.114.114"));
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->city, "南京市");
}

// What db list says of a file: its networks as a user counts them (the xdb maker's pieces of
// one network at each /16 counted once), and the ZX file's date from its header.
TEST(Readers, CountNetworksAsRangesAndDateTheZxFile) {
  const TempFile xdb("pieces", MakeXdb({{"1.0.0.0", "1.0.255.255", "中国|江苏省|南京市|电信|CN"},
                                        {"1.1.0.0", "1.1.0.255", "中国|江苏省|南京市|电信|CN"},
                                        {"1.1.1.0", "1.1.1.255", "中国|广东省|广州市|电信|CN"}},
                                       3, 4));
  EXPECT_EQ(OpenPlaceReader(xdb.path())->CountNetworks(), 2u);
  const TempFile dated("dated",
                       MakeZxIpv6({{"2400::", "", "中国", "", WryStyle::kInline}}, "20210511"));
  EXPECT_EQ(OpenPlaceReader(dated.path())->Info().built, 1620691200);  // 2021-05-11
}

TEST(IpdbReader, ARecordRunningPastTheEndIsAnErrorForTheFileNotAnUnknownPlace) {
  std::string bytes = MakeIpdb({{"1.2.3.0/24", "中国\t江苏省"}}, {"country_name", "region_name"});
  const size_t record = bytes.size() - std::string("中国\t江苏省").size() - 2;
  bytes[record] = '\x7f';  // its length
  const TempFile file("long-record", bytes);
  try {
    OpenPlaceReader(file.path());
    ADD_FAILURE() << "a file with a record past its end was opened";
  } catch (const DatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr(file.path()));
  }
}

// Each damage is one structural check; every one must be refused when the file is opened,
// naming the file, and none may crash or hang.
struct DamageCase {
  const char* name;
  std::function<std::string()> file;
  std::function<void(std::string&)> damage;
};

class DamagedFile : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsRefusedWithItsName) {
  std::string bytes = GetParam().file();
  GetParam().damage(bytes);
  const TempFile file("damaged", bytes);
  try {
    OpenPlaceReader(file.path());
    ADD_FAILURE() << "a damaged file was opened";
  } catch (const DatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr(file.path()));
  }
}

void CutLast(std::string& b) { b.pop_back(); }
void CutHalf(std::string& b) { b.resize(b.size() / 2); }
void CutToHeader(std::string& b) { b.resize(300); }
// The first node's second child, pointing far past the records.
void IpdbPointerOut(std::string& b) {
  const size_t tree = 4 + ((size_t{uint8_t(b[2])} << 8) | uint8_t(b[3]));
  b[tree + 4] = '\x7f';
}
void IpdbSizeGrown(std::string& b) { b += '\0'; }
// The metadata rewritten by `edit`, the rest left as it was.
void EditIpdbMetadata(std::string& b, const std::function<void(nlohmann::json&)>& edit) {
  const size_t length = (size_t{uint8_t(b[2])} << 8) | uint8_t(b[3]);
  nlohmann::json meta = nlohmann::json::parse(b.substr(4, length));
  edit(meta);
  const std::string text = meta.dump();
  std::string out;
  PutBig(out, text.size(), 4);
  b = out + text + b.substr(4 + length);
}
size_t IpdbNodes(const std::string& b) {
  const size_t length = (size_t{uint8_t(b[2])} << 8) | uint8_t(b[3]);
  return nlohmann::json::parse(b.substr(4, length))["node_count"].get<size_t>();
}
void IpdbOneNodeMore(std::string& b) {
  EditIpdbMetadata(b, [](nlohmann::json& m) { m["node_count"] = m["node_count"].get<int>() + 1; });
}
void IpdbOneNodeLess(std::string& b) {
  EditIpdbMetadata(b, [](nlohmann::json& m) { m["node_count"] = m["node_count"].get<int>() - 1; });
}
void IpdbOneNode(std::string& b) {
  EditIpdbMetadata(b, [](nlohmann::json& m) { m["node_count"] = 1; });
}
void IpdbNoIpVersion(std::string& b) {
  EditIpdbMetadata(b, [](nlohmann::json& m) { m["ip_version"] = 0; });
}
void IpdbNoFields(std::string& b) {
  EditIpdbMetadata(b, [](nlohmann::json& m) { m["fields"] = nlohmann::json::array(); });
}
// The last record's length one byte longer than the file.
void IpdbLastRecordLong(std::string& b) {
  const size_t last = b.rfind("中国\t浙江省\t杭州市\t阿里云") - 2;
  b[last + 1] = static_cast<char>(b[last + 1] + 1);
}
// The root's first child pointing at the last byte of the file, inside a record.
void IpdbPointerAtLastByte(std::string& b) {
  const size_t length = (size_t{uint8_t(b[2])} << 8) | uint8_t(b[3]);
  const size_t nodes = IpdbNodes(b);
  const size_t tree = 4 + length;
  const size_t dataSize = b.size() - tree - nodes * 8;
  const std::string child = [&] {
    std::string c;
    PutBig(c, nodes + dataSize - 1, 4);
    return c;
  }();
  b.replace(tree, 4, child);
}
// The root's second child pointing at the root itself.
void IpdbSelfLoop(std::string& b) {
  const size_t length = (size_t{uint8_t(b[2])} << 8) | uint8_t(b[3]);
  b.replace(4 + length + 4, 4, std::string(4, '\0'));
}
// The xdb vector row of 1.0.x, pointing before the segments.
void XdbVectorOut(std::string& b) { SetLittle(b, 256 + 256 * 8, 300, 4); }
// The same row, two bytes before the first segment: inside the region strings, and on the
// segments' stride when counted from the first one (2^64 - 2 is a multiple of 14).
void XdbVectorJustBefore(std::string& b) {
  const size_t first = static_cast<size_t>(uint8_t(b[8])) | size_t{uint8_t(b[9])} << 8 |
                       size_t{uint8_t(b[10])} << 16;
  SetLittle(b, 256 + 256 * 8, first - 2, 4);
}
// The same row, starting and ending one segment past the last: an empty block beyond the
// index, which a look-up in it would count backwards from.
void XdbVectorPastLast(std::string& b) {
  const size_t last = static_cast<size_t>(uint8_t(b[12])) | size_t{uint8_t(b[13])} << 8 |
                      size_t{uint8_t(b[14])} << 16;
  SetLittle(b, 256 + 256 * 8, last + 14, 4);
  SetLittle(b, 256 + 256 * 8 + 4, last + 14, 4);
}
// The second segment's start moved below the first's end.
void XdbDisorder(std::string& b) {
  const size_t first = static_cast<size_t>(uint8_t(b[8])) | size_t{uint8_t(b[9])} << 8 |
                       size_t{uint8_t(b[10])} << 16;
  SetLittle(b, first + 14, 0x01000000, 4);
}
void XdbRegionOut(std::string& b) {
  const size_t first = static_cast<size_t>(uint8_t(b[8])) | size_t{uint8_t(b[9])} << 8 |
                       size_t{uint8_t(b[10])} << 16;
  SetLittle(b, first + 10, 0xfffffff0, 4);
}
void XdbUnknownIpVersion(std::string& b) { SetLittle(b, 0, 3, 2), SetLittle(b, 16, 5, 2); }
// The last index entry's record, pointing past the end of the file.
void WryRecordOut(std::string& b) { SetLittle(b, b.size() - 3, 0xfffff0, 3); }
// A record whose redirect points at itself.
void QqwryLoop(std::string& b) {
  const size_t first = static_cast<size_t>(uint8_t(b[0])) | size_t{uint8_t(b[1])} << 8;
  const size_t record = static_cast<size_t>(uint8_t(b[first + 4])) |
                        size_t{uint8_t(b[first + 5])} << 8 | size_t{uint8_t(b[first + 6])} << 16;
  b[record + 4] = '\x01';
  SetLittle(b, record + 5, record + 4, 3);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, testing::Values(
    DamageCase{"IpdbCutLast", Ipdb, CutLast},
    DamageCase{"IpdbCutHalf", Ipdb, CutHalf},
    DamageCase{"IpdbSizeGrown", Ipdb, IpdbSizeGrown},
    DamageCase{"IpdbPointerOut", Ipdb, IpdbPointerOut},
    DamageCase{"IpdbOneNodeMore", Ipdb, IpdbOneNodeMore},
    DamageCase{"IpdbOneNodeLess", Ipdb, IpdbOneNodeLess},
    DamageCase{"IpdbOneNode", Ipdb, IpdbOneNode},
    DamageCase{"IpdbNoIpVersion", Ipdb, IpdbNoIpVersion},
    DamageCase{"IpdbNoFields", Ipdb, IpdbNoFields},
    DamageCase{"IpdbLastRecordLong", Ipdb, IpdbLastRecordLong},
    DamageCase{"IpdbPointerAtLastByte", Ipdb, IpdbPointerAtLastByte},
    DamageCase{"IpdbSelfLoop", Ipdb, IpdbSelfLoop},
    DamageCase{"XdbCutLast", Xdb4, CutLast},
    DamageCase{"XdbCutToHeader", Xdb4, CutToHeader},
    DamageCase{"XdbVectorOut", Xdb4, XdbVectorOut},
    DamageCase{"XdbVectorJustBefore", Xdb4, XdbVectorJustBefore},
    DamageCase{"XdbVectorPastLast", Xdb4, XdbVectorPastLast},
    DamageCase{"XdbDisorder", Xdb4, XdbDisorder},
    DamageCase{"XdbRegionOut", Xdb4, XdbRegionOut},
    DamageCase{"XdbUnknownIpVersion", Xdb6, XdbUnknownIpVersion},
    DamageCase{"QqwryCutLast", Qqwry, CutLast},
    DamageCase{"QqwryRecordOut", Qqwry, WryRecordOut},
    DamageCase{"QqwryLoop", Qqwry, QqwryLoop},
    DamageCase{"ZxCutHalf", ZxIpv6, CutHalf},
    DamageCase{"ZxRecordOut", ZxIpv6, WryRecordOut}),
    ByName());
// clang-format on

// The place comes whole from the one file that knows most of it; a file that disagrees with
// the IP location data about the country is not mixed with it.
TEST(Locator, TakesThePlaceFromOneFileTheMostSpecific) {
  const TempFile countryOnly("country.xdb",
                             MakeXdb({{"8.8.8.0", "8.8.8.255", "美国|0|0|0|0"}}, 2, 4));
  const TempFile city("city.ipdb",
                      MakeIpdb({{"8.8.8.0/24", "日本\t东京都\t东京\t某网络"}},
                               {"country_name", "region_name", "city_name", "isp_domain"}));
  const TempFile sameDepth("other.ipdb",
                           MakeIpdb({{"8.8.8.0/24", "美国\t加利福尼亚州\t山景城\t"}},
                                    {"country_name", "region_name", "city_name", "isp_domain"}));
  const Location l =
      *Locator({"", {countryOnly.path(), city.path(), sameDepth.path()}}).Locate("8.8.8.8");
  EXPECT_EQ(l.countryName, "日本");
  EXPECT_EQ(l.countryCode, "JP")
      << "the file's country, by its name, not the IP location data's US";
  EXPECT_EQ(l.region, "东京都");
  EXPECT_EQ(l.city, "东京");
  EXPECT_EQ(l.isp, "某网络");
  EXPECT_EQ(l.placeSource, city.path());
  EXPECT_EQ(l.asNumber, 15169u) << "AS and flags still come from the IP location data";
  EXPECT_EQ(Describe(l), "日本 东京都 东京 某网络 AS15169 任播");
  // At equal depth and of the same date, the file given first wins.
  const Location other = *Locator({"", {sameDepth.path(), city.path()}}).Locate("8.8.8.8");
  EXPECT_EQ(other.countryCode, "US");
  EXPECT_EQ(Describe(other), "美国 加利福尼亚州 山景城 AS15169 GOOGLE 任播");
}

// The file's own name for the country ("韩国", where the list says "大韩民国"), in Chinese
// from the list only where the file writes it in English.
TEST(Locator, NamesTheCountryAsTheFileDoesUnlessInEnglish) {
  const TempFile korea("korea.ipdb",
                       MakeIpdb({{"8.8.8.0/24", "韩国\tKR"}}, {"country_name", "country_code"}));
  const TempFile english(
      "english.xdb", MakeXdb({{"8.8.8.0", "8.8.8.255", "United States|California|0|0|US"}}, 3, 4));
  const Location k = *Locator({"", {korea.path()}}).Locate("8.8.8.8");
  EXPECT_EQ(k.countryName, "韩国");
  EXPECT_EQ(k.countryCode, "KR");
  const Location e = *Locator({"", {english.path()}}).Locate("8.8.8.8");
  EXPECT_EQ(e.countryName, "美国");
  EXPECT_EQ(e.countryCode, "US");
  EXPECT_EQ(e.region, "California");
}

// Chinese places in one form whatever file gives them, and the rules that pick between files.
struct ComposedCase {
  const char* name;
  std::vector<std::function<std::string()>> files;  // in the order they are handed
  const char* address;
  const char* expected;  // code|country|region|city|district|isp
};

std::string ComposedParts(const Location& l) {
  return l.countryCode + "|" + l.countryName + "|" + l.region + "|" + l.city + "|" + l.district +
         "|" + l.isp;
}

std::string XdbOf(const char* region) { return MakeXdb({{"8.8.8.0", "8.8.8.255", region}}, 3, 4); }
std::string IpdbOf(const char* record) {
  return MakeIpdb({{"8.8.8.0/24", record}},
                  {"country_name", "region_name", "city_name", "isp_domain"});
}
// A qqwry.dat edition of 2024, newer than the other writers' 2023.
std::string QqwryOf(const char* place, const char* area) {
  return MakeQqwry({{"8.8.8.0", "8.8.8.255", Utf8ToGbk(place), Utf8ToGbk(area)},
                    {"255.255.255.1", "255.255.255.255", Utf8ToGbk("纯真网络"),
                     Utf8ToGbk("2024年3月6日IP数据")}});
}
std::string ZxOf(const char* place, const char* area) {
  return MakeZxIpv6({{"2400::", "", place, area, WryStyle::kInline}});
}

class ComposedPlace : public testing::TestWithParam<ComposedCase> {};

TEST_P(ComposedPlace, ReadsAsAChineseReaderWouldWriteIt) {
  std::vector<std::unique_ptr<TempFile>> files;
  LocatorFiles handed;
  for (size_t i = 0; i < GetParam().files.size(); ++i) {
    files.push_back(
        std::make_unique<TempFile>("composed-" + std::to_string(i), GetParam().files[i]()));
    handed.placeDatabases.emplace_back(files.back()->path());
  }
  EXPECT_EQ(ComposedParts(*Locator(handed).Locate(GetParam().address)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ComposedPlace, testing::Values(
    ComposedCase{"MunicipalityOnce", {[] { return XdbOf("中国|北京|北京市|联通|CN"); }},
                 "8.8.8.8", "CN|中国|北京|北京||联通"},
    ComposedCase{"SuffixesOfQqwry", {[] { return QqwryOf("江苏省南京市", "电信"); }},
                 "8.8.8.8", "CN|中国|江苏|南京||电信"},
    ComposedCase{"NoSuffixesOfIpdb", {[] { return IpdbOf("中国\t江苏\t南京\t电信"); }},
                 "8.8.8.8", "CN|中国|江苏|南京||电信"},
    ComposedCase{"CityNamedAsItsProvince", {[] { return XdbOf("中国|吉林省|吉林市|联通|CN"); }},
                 "8.8.8.8", "CN|中国|吉林|吉林市||联通"},
    ComposedCase{"HongKongWithItsCode", {[] { return XdbOf("中国|香港|0|电讯盈科|0"); }},
                 "8.8.8.8", "HK|中国|香港|||电讯盈科"},
    ComposedCase{"MacauAreaIsNoIsp", {[] { return QqwryOf("中国澳门", "特别行政区"); }},
                 "8.8.8.8", "MO|中国|澳门|||"},
    ComposedCase{"FiveLevelsKept",
                 {[] { return ZxOf("中国\t新疆区\t伊犁州\t塔城地区\t塔城市", "联通"); }},
                 "2400::1", "CN|中国|新疆|伊犁州|塔城地区 塔城市|联通"},
    ComposedCase{"NewerDataWinsATie",
                 {[] { return XdbOf("中国|北京|北京市|腾讯|CN"); },
                  [] { return QqwryOf("广东省广州市", "腾讯云"); }},
                 "8.8.8.8", "CN|中国|广东|广州||腾讯云"},
    ComposedCase{"ForeignPlaceInOneRun",
                 {[] { return QqwryOf("美国加利福尼亚州圣克拉拉县山景市", "谷歌公司"); }},
                 "8.8.8.8", "US|美国|加利福尼亚州|圣克拉拉县山景市||谷歌公司"},
    ComposedCase{"KoreaByItsCommonName", {[] { return QqwryOf("韩国", "KT"); }},
                 "8.8.8.8", "KR|韩国||||KT"},
    ComposedCase{"IspFromAFileThatAgrees",
                 {[] { return XdbOf("中国|江苏省|南京市|0|CN"); },
                  [] { return IpdbOf("中国\t广东\t广州\t联通"); },
                  [] { return IpdbOf("中国\t江苏\t南京\t南京信风"); }},
                 "8.8.8.8", "CN|中国|江苏|南京||南京信风"}),
    ByName());
// clang-format on

TEST(Locator, CreditsThePublisherWhoseTermsAskForIt) {
  const TempFile wry("credit.dat", Qqwry());
  const TempFile xdb("credit.xdb", Xdb4());
  EXPECT_EQ(Locator({"", {wry.path()}}).Locate("114.114.114.114")->attribution,
            "纯真网络 CZ88.NET");
  EXPECT_EQ(Locator({"", {xdb.path()}}).Locate("114.114.114.114")->attribution, "");
}

TEST(Locator, ANamedFileThatCannotBeReadIsAnErrorAndAnInstalledOneAWarning) {
  const TempFile broken("broken.xdb", Xdb4().substr(0, 1000));
  EXPECT_THROW(Locator({"", {broken.path()}}), DatabaseError);
  const TempFile good("good.ipdb", Ipdb());
  PlaceFile installedBroken(broken.path()), installedGood(good.path());
  installedBroken.installed = installedGood.installed = true;
  const Locator locator({"", {installedBroken, installedGood}});
  ASSERT_EQ(locator.Warnings().size(), 1u);
  EXPECT_THAT(locator.Warnings()[0], HasSubstr(broken.path()));
  EXPECT_EQ(locator.Locate("114.114.114.114")->city, "南京");
}

}  // namespace
}  // namespace qirvo
