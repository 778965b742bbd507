// SPDX-License-Identifier: MIT
#include "places/locator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "places/country_names.h"
#include "places/describe.h"
#include "places/libloc_reader.h"
#include "tests/support/by_name.h"
#include "tests/support/isolated_data.h"
#include "tests/support/run_command.h"

namespace qirvo {
namespace {

using test::PrintTo;
using testing::ElementsAre;
using testing::HasSubstr;

// The test's own city database, written by the MaxMind writer once, and removed when the
// program ends, whatever the tests' outcome.
std::string CityDatabase() {
  // Written lives in a function-local static, so the writer script runs once, on the first call.
  // Its destructor unlinks the file at program exit. The pid in the name keeps concurrent test
  // processes from sharing one file.
  struct Written {
    std::string path = testing::TempDir() + "qirvo-city-" + std::to_string(::getpid()) + ".mmdb";
    Written() {
      const auto [code, printed] = test::RunCommand(std::string(QIRVO_SOURCE_DIR) +
                                                    "/tests/places/write-city-db.pl " + path);
      // On failure, the script's printed output is shown, and later tests using the path will fail
      // to open it.
      EXPECT_EQ(code, 0) << printed;
    }
    ~Written() { ::unlink(path.c_str()); }
  };
  static const Written file;
  return file.path;
}

struct PlaceCase {
  const char* name;
  const char* address;
  const char* countryCode;
  const char* countryName;
};

class LocationData : public testing::TestWithParam<PlaceCase> {};

// Only facts that hold in any edition of the data: addresses deep inside large allocations
// held by the same country for decades.
TEST_P(LocationData, PlacesLongHeldAllocationsInTheirCountry) {
  // A default-constructed Locator reads only the default location database, with no city database.
  const Locator locator;
  const std::optional<Location> l = locator.Locate(GetParam().address);
  ASSERT_TRUE(l.has_value());
  EXPECT_EQ(l->kind, AddressKind::kPublic);
  EXPECT_EQ(l->countryCode, GetParam().countryCode);
  EXPECT_EQ(l->countryName, GetParam().countryName);
  EXPECT_TRUE(l->Known());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LocationData, testing::Values(
    PlaceCase{"GooglePublicDns", "8.8.8.8", "US", "美国"},
    PlaceCase{"AppleSeventeen", "17.250.1.1", "US", "美国"},
    PlaceCase{"Chinanet", "202.96.128.86", "CN", "中国"},
    PlaceCase{"GoogleIpv6", "2001:4860:4860::8888", "US", "美国"},
    PlaceCase{"AlibabaIpv6", "2400:3200::1", "CN", "中国"},
    PlaceCase{"MappedIpv4", "::ffff:8.8.8.8", "US", "美国"}),
    test::ByName());
// clang-format on

TEST(Locator, GivesTheAutonomousSystemAndFlags) {
  // Dereferencing relies on Locate returning a value for a public address.
  const Location l = *Locator().Locate("8.8.8.8");
  EXPECT_EQ(l.asNumber, 15169u);
  EXPECT_THAT(l.asName, HasSubstr("GOOGLE"));
  // The flags must be exactly one entry. Describe puts the country, then the AS number and name,
  // then the flag as a Chinese word.
  EXPECT_THAT(l.flags, ElementsAre("anycast"));
  EXPECT_EQ(Describe(l), "美国 AS15169 GOOGLE 任播");
}

TEST(Locator, NamesTheKindOfAnAddressOutsideThePublicInternet) {
  const Locator locator;
  struct {
    const char* address;
    AddressKind kind;
    const char* described;
  } cases[] = {{"192.168.1.1", AddressKind::kPrivate, "局域网地址"},
               {"fd12::1", AddressKind::kPrivate, "局域网地址"},
               {"127.0.0.1", AddressKind::kLoopback, "本机地址"},
               {"::1", AddressKind::kLoopback, "本机地址"},
               {"192.0.2.1", AddressKind::kReserved, "保留地址"},
               {"240.1.2.3", AddressKind::kReserved, "保留地址"}};
  for (const auto& c : cases) {
    const Location l = *locator.Locate(c.address);
    EXPECT_EQ(l.kind, c.kind) << c.address;
    EXPECT_TRUE(l.countryCode.empty()) << c.address;  // never a wrong country
    EXPECT_EQ(Describe(l), c.described) << c.address;
  }
  // Anything that is not a bare address gets nullopt: empty text, three octets, a name, a leading
  // space, or a prefix length.
  for (const char* notAnAddress : {"", "8.8.8", "example.com", " 8.8.8.8", "8.8.8.8/24"})
    EXPECT_FALSE(locator.Locate(notAnAddress).has_value()) << notAnAddress;
}

TEST(Locator, AddsProvinceAndCityInChineseFromACityDatabase) {
  // The first element is the location database path, where empty means the default. The second
  // lists city databases, which add region and city on top of it.
  const Locator locator({"", {CityDatabase()}});
  for (const char* address : {"8.8.8.8", "2001:4860:4860::8888"}) {
    const Location l = *locator.Locate(address);
    EXPECT_EQ(l.region, "加利福尼亚州") << address;
    EXPECT_EQ(l.city, "山景城") << address;
    // The anycast word is appended only if flags is non-empty, so one expectation serves both the
    // IPv4 and the IPv6 address.
    EXPECT_EQ(Describe(l), "美国 加利福尼亚州 山景城 AS15169 GOOGLE" +
                               std::string(l.flags.empty() ? "" : " 任播"))
        << address;
  }
  EXPECT_EQ(locator.Locate("17.250.1.1")->city, "Cupertino");  // no Chinese name: English
  EXPECT_EQ(locator.Locate("202.96.128.86")->city, "");        // not in the file
}

// A municipality is its own province: 北京市 once, not twice.
TEST(Describe, SaysAPlaceOnceWhereTwoLevelsShareIts) {
  // Describe prints a name once when two neighbouring levels share it: region and city both 北京市
  // here, then country and region both 香港.
  Location l;
  l.countryName = "中国";
  l.region = "北京市";
  l.city = "北京市";
  l.isp = "联通";
  EXPECT_EQ(Describe(l), "中国 北京市 联通");
  l.region = "香港";
  l.countryName = "香港";
  l.city = "";
  EXPECT_EQ(Describe(l), "香港 联通");
}

// Some networks carry nothing but a flag (satellite providers, for one): that is known.
TEST(Describe, ANetworkWithOnlyAFlagIsKnown) {
  Location l;
  // Only a flag is set. Known() still holds, and Describe renders the flag on its own.
  l.flags = {"satellite-provider"};
  EXPECT_TRUE(l.Known());
  EXPECT_EQ(Describe(l), "卫星网络");
}

// A record the library cannot decode is the file's fault, said for the address, never a
// quiet "no city".
TEST(Locator, ACorruptRecordIsAnErrorNamingTheFile) {
  std::ifstream in(CityDatabase(), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // The first run of sixteen zero bytes is taken as the separator, and the byte after it is
  // overwritten with 0xFF so decoding the record at that place fails.
  const size_t data = bytes.find(std::string(16, '\0')) + 16;  // the data section's start
  ASSERT_LT(data, bytes.size());
  bytes[data] = '\xff';
  const std::string broken =
      testing::TempDir() + "qirvo-broken-" + std::to_string(::getpid()) + ".mmdb";
  std::ofstream(broken, std::ios::binary) << bytes;
  // The copy is unlinked right after Locate, before any expectation, so it is removed even when a
  // check fails.
  const Location l = *Locator({"", {broken}}).Locate("8.8.8.8");
  ::unlink(broken.c_str());
  EXPECT_THAT(l.error, HasSubstr(broken));
  EXPECT_EQ(l.city, "");
}

TEST(Locator, TellsWhichDatabasesItReadsAndHowOld) {
  // Databases lists the location database first, then each city database in the order given.
  const std::vector<DatabaseInfo> dbs = Locator({"", {CityDatabase()}}).Databases();
  ASSERT_EQ(dbs.size(), 2u);
  EXPECT_EQ(dbs[0].path, DefaultLocationDatabase());
  EXPECT_GT(dbs[0].built, 1500000000);  // 2017: the format's first year
  EXPECT_FALSE(dbs[0].licence.empty());
  EXPECT_EQ(dbs[1].path, CityDatabase());
  // kind is the database type the writer script records in the file.
  EXPECT_EQ(dbs[1].kind, "Qirvo-Test-City");
  EXPECT_GT(dbs[1].built, 1700000000);
}

TEST(Locator, ADatabaseThatCannotBeReadIsAnErrorNamingIt) {
  const std::string garbage = testing::TempDir() + "qirvo-garbage.db";
  std::ofstream(garbage) << "not a database at all";
  // A missing location file, garbage given as the location database, and garbage given as a city
  // database all throw DatabaseError. For the second case the message must name the file.
  EXPECT_THROW(Locator({"/nonexistent/location.db", {}}), DatabaseError);
  try {
    Locator({garbage, {}});
    ADD_FAILURE() << "a file of garbage was taken for a location database";
  } catch (const DatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr(garbage));
  }
  EXPECT_THROW(Locator({"", {garbage}}), DatabaseError);
  ::unlink(garbage.c_str());
  // libloc itself would read past the end of a cut copy.
  const std::string cut = testing::TempDir() + "qirvo-cut-" + std::to_string(::getpid()) + ".db";
  const std::string whole = DefaultLocationDatabase();
  // head -c copies the first half of the default database, so the file starts correctly but ends
  // early. The message must name the copy and say "truncated".
  ASSERT_EQ(std::system(("head -c " + std::to_string(std::filesystem::file_size(whole) / 2) + " " +
                         whole + " > " + cut)
                            .c_str()),
            0);
  try {
    Locator({cut, {}});
    ADD_FAILURE() << "a truncated location database was opened";
  } catch (const DatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr(cut + ": truncated"));
  }
  ::unlink(cut.c_str());
  // /dev/zero never reaches end of file, so the constructor must refuse it rather than read
  // forever.
  EXPECT_THROW(Locator({"/dev/zero", {}}), DatabaseError) << "a device, which would never end";
}

TEST(CountryNames, AreChineseForTheWholeListAndTheCodeOtherwise) {
  ::setenv("LANGUAGE", "fr", 1);  // whatever the user had, it is theirs again afterwards
  // Saves both locale settings so the test can check that building CountryNames leaves them, and
  // LANGUAGE, as they were.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
  const CountryNames names;
  EXPECT_EQ(std::string(std::getenv("LANGUAGE")), "fr");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
  EXPECT_EQ(std::setlocale(LC_MESSAGES, nullptr), messages);
  ::unsetenv("LANGUAGE");
  // More than 240 codes have names. A code without one, such as "ZZ", comes back unchanged.
  EXPECT_GT(names.size(), 240u);
  EXPECT_EQ(names.NameOf("CN"), "中国");
  EXPECT_EQ(names.NameOf("JP"), "日本");
  EXPECT_EQ(names.NameOf("DE"), "德国");
  EXPECT_EQ(names.NameOf("EU"), "欧盟");
  EXPECT_EQ(names.NameOf("ZZ"), "ZZ");
}

}  // namespace
}  // namespace qirvo
