// SPDX-License-Identifier: MIT
#include "offline/locator.h"

#include <maxminddb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "offline/country_names.h"

extern "C" {
#include <libloc/as.h>
#include <libloc/database.h>
#include <libloc/libloc.h>
#include <libloc/network.h>
}

namespace qirvo {
namespace {

// Locates IP addresses from files on this machine: a libloc database for country, autonomous
// system and flags, and optionally a MaxMind-format city database for region and city. The Locator
// constructor opens both through Impl and throws DatabaseError on failure. Locate parses and
// classifies an address and fills in the database parts only for public ones. It does that under
// one mutex, which also guards Impl's cache of AS names. Describe turns a Location into one line
// of Chinese text, and the Default functions pick the files when none are named.
constexpr const char* kUpdatedLocationDatabase = "/var/lib/location/database.db";
constexpr const char* kShippedLocationDatabase = "/usr/share/libloc-location/location.db";

// Each entry ties a libloc bit to the name stored in Location::flags and to the words Describe
// shows for it.
struct Flag {
  uint32_t bit;
  std::string_view name;
  std::string_view chinese;
};
constexpr Flag kFlags[] = {
    {LOC_NETWORK_FLAG_ANONYMOUS_PROXY, "anonymous-proxy", "匿名代理"},
    {LOC_NETWORK_FLAG_SATELLITE_PROVIDER, "satellite-provider", "卫星网络"},
    {LOC_NETWORK_FLAG_ANYCAST, "anycast", "任播"},
    {LOC_NETWORK_FLAG_DROP, "drop", "恶意网络"},
};

// A name not in kFlags is returned unchanged.
std::string_view ChineseFlag(std::string_view name) {
  for (const Flag& f : kFlags)
    if (f.name == name) return f.chinese;
  return name;
}

// A string from the city database, in Chinese where it has Chinese, else in English.
std::string NameIn(MMDB_entry_s& entry, const char* what, const char* index) {
  // zh-CN is tried before en, and the first UTF-8 string found wins. If neither language has one,
  // the result is empty.
  for (const char* language : {"zh-CN", "en"}) {
    MMDB_entry_data_s data{};
    // With an index the path is what/index/names/language, for example subdivisions/0/names/zh-CN
    // for the first subdivision. Without one it is what/names/language.
    const int status = index ? MMDB_get_value(&entry, &data, what, index, "names", language, NULL)
                             : MMDB_get_value(&entry, &data, what, "names", language, NULL);
    if (status == MMDB_SUCCESS && data.has_data && data.type == MMDB_DATA_TYPE_UTF8_STRING)
      return std::string(data.utf8_string, data.data_size);
  }
  return {};
}

}  // namespace

struct Locator::Impl {
  loc_ctx* ctx = nullptr;
  loc_database* db = nullptr;
  std::string locationPath;
  std::optional<MMDB_s> city;
  std::string cityPath;
  CountryNames countries;
  mutable std::mutex mutex;  // libloc counts references without atomics; the names below
  mutable std::unordered_map<uint32_t, std::string> asNames;

  Impl() = default;
  // Handles are released in reverse order of opening, each only if set. When the constructor
  // throws partway, unique_ptr still destroys Impl with the handles opened so far.
  ~Impl() {
    if (city) MMDB_close(&*city);
    if (db) loc_database_unref(db);
    if (ctx) loc_unref(ctx);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  void OpenLocation(const std::string& path);
  void OpenCity(const std::string& path);
  void AddNetwork(Location& location, const Address& address) const;
  const std::string& AsName(uint32_t number) const;
  void AddCity(Location& location, const Address& address) const;
};

void Locator::Impl::OpenLocation(const std::string& path) {
  locationPath = path;
  // ctx is stored before any later step can throw, so ~Impl releases it either way.
  if (loc_new(&ctx) != 0) throw DatabaseError("cannot start libloc");
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) throw DatabaseError("cannot open " + path + ": " + std::strerror(errno));
  const int failed = loc_database_new(ctx, &db, file);
  // The FILE is closed right after loc_database_new returns, whether that call succeeded or not.
  std::fclose(file);
  if (failed != 0) throw DatabaseError(path + " is not an IP location database");
}

void Locator::Impl::OpenCity(const std::string& path) {
  cityPath = path;
  MMDB_s mmdb{};
  const int status = MMDB_open(path.c_str(), MMDB_MODE_MMAP, &mmdb);
  if (status != MMDB_SUCCESS) throw DatabaseError(path + ": " + MMDB_strerror(status));
  // city is set only after a successful open, so ~Impl never closes a handle that was not opened.
  city = mmdb;
}

void Locator::Impl::AddNetwork(Location& location, const Address& address) const {
  loc_network* network = nullptr;
  // A failed lookup, or no matching network, leaves location untouched.
  if (loc_database_lookup(db, &address.bytes, &network) != 0 || !network) return;
  if (const char* code = loc_network_get_country_code(network); code && *code) {
    location.countryCode = code;
    location.countryName = countries.NameOf(code);
  }
  location.asNumber = loc_network_get_asn(network);
  for (const Flag& f : kFlags)
    if (loc_network_has_flag(network, f.bit)) location.flags.push_back(f.name);
  loc_network_unref(network);
  // AS number 0 means none, so no name is looked up for it.
  if (location.asNumber != 0) location.asName = AsName(location.asNumber);
}

// Finding a name in the database is a search and a copy; a log names the same few networks
// over and over.
const std::string& Locator::Impl::AsName(uint32_t number) const {
  // try_emplace stores an empty name first, so a number the database has no AS for is cached as
  // empty and never searched again.
  auto [known, added] = asNames.try_emplace(number);
  if (!added) return known->second;
  loc_as* as = nullptr;
  if (loc_database_get_as(db, &as, number) == 0 && as) {
    if (const char* name = loc_as_get_name(as)) known->second = name;
    loc_as_unref(as);
  }
  return known->second;
}

void Locator::Impl::AddCity(Location& location, const Address& address) const {
  if (!city) return;
  // The file keeps IPv4 in a tree of its own, reached only through an IPv4 socket address.
  sockaddr_storage where{};
  // address.bytes is an in6_addr that holds an IPv4 address in its last four bytes; those are
  // copied into sin_addr.
  if (address.family == 4) {
    auto& v4 = reinterpret_cast<sockaddr_in&>(where);
    v4.sin_family = AF_INET;
    std::memcpy(&v4.sin_addr, address.bytes.s6_addr + 12, 4);
  } else {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(where);
    v6.sin6_family = AF_INET6;
    v6.sin6_addr = address.bytes;
  }
  int error = 0;
  auto* mmdb = const_cast<MMDB_s*>(&*city);  // lookups do not change it; the API is not const
  MMDB_lookup_result_s found =
      MMDB_lookup_sockaddr(mmdb, reinterpret_cast<const sockaddr*>(&where), &error);
  // A lookup error, or no entry, leaves region and city empty.
  if (error != MMDB_SUCCESS || !found.found_entry) return;
  // Only the first subdivision is used.
  location.region = NameIn(found.entry, "subdivisions", "0");
  location.city = NameIn(found.entry, "city", nullptr);
}

Locator::Locator(const LocatorFiles& files) : impl_(std::make_unique<Impl>()) {
  impl_->OpenLocation(files.locationDatabase.empty() ? DefaultLocationDatabase()
                                                     : files.locationDatabase);
  if (!files.cityDatabase.empty()) {
    impl_->OpenCity(files.cityDatabase);
  } else if (const std::string own = DefaultCityDatabase(); ::access(own.c_str(), R_OK) == 0) {
    impl_->OpenCity(own);
  }
}

Locator::~Locator() = default;

std::optional<Location> Locator::Locate(std::string_view text) const {
  const std::optional<Address> address = ParseAddress(text);
  if (!address) return std::nullopt;
  return Locate(*address);
}

Location Locator::Locate(const Address& address) const {
  Location location;
  location.ip = FormatAddress(address);
  location.kind = KindOf(address);
  // Private, loopback and reserved addresses come back with only ip and kind, without any database
  // read.
  if (location.kind != AddressKind::kPublic) return location;
  // One lock covers both steps, so concurrent Locate calls pass through them one at a time.
  std::lock_guard lock(impl_->mutex);
  impl_->AddNetwork(location, address);
  impl_->AddCity(location, address);
  return location;
}

std::vector<DatabaseInfo> Locator::Databases() const {
  // libloc may return null strings; they become empty strings.
  auto text = [](const char* s) { return s ? std::string(s) : std::string(); };
  std::vector<DatabaseInfo> all;
  all.push_back({impl_->locationPath, text(loc_database_get_description(impl_->db)),
                 loc_database_created_at(impl_->db), text(loc_database_get_vendor(impl_->db)),
                 text(loc_database_get_license(impl_->db))});
  if (impl_->city) {
    const MMDB_metadata_s& meta = impl_->city->metadata;
    // The city file gives no vendor or licence, so those are left empty.
    all.push_back({impl_->cityPath, text(meta.database_type),
                   static_cast<std::time_t>(meta.build_epoch), "", ""});
  }
  return all;
}

std::string DefaultLocationDatabase() {
  return ::access(kUpdatedLocationDatabase, R_OK) == 0 ? kUpdatedLocationDatabase
                                                       : kShippedLocationDatabase;
}

std::string DefaultCityDatabase() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // XDG_DATA_HOME counts only when it is an absolute path. If HOME is unset as well, the result
  // begins with "/.local/share".
  if (data && *data == '/') return std::string(data) + "/qirvo/city.mmdb";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/qirvo/city.mmdb";
}

std::string Describe(const Location& location) {
  switch (location.kind) {
    case AddressKind::kPrivate:
      return "局域网地址";
    case AddressKind::kLoopback:
      return "本机地址";
    case AddressKind::kReserved:
      return "保留地址";
    case AddressKind::kPublic:
      break;
  }
  // A public address with no country code, AS number or city is described as unknown.
  if (!location.Known()) return "未知地址";
  std::string line;
  auto add = [&line](std::string_view part) {
    if (part.empty()) return;
    if (!line.empty()) line += ' ';
    line += part;
  };
  add(location.countryName);
  add(location.region);
  // When city and region are the same name, it is shown once, so "北京市" and "北京市" add a single
  // part.
  if (location.city != location.region) add(location.city);
  // A nonzero AS number is written with its prefix, for example 15169 as "AS15169".
  if (location.asNumber != 0) add("AS" + std::to_string(location.asNumber));
  add(location.asName);
  // Flags appear in kFlags order, each in its Chinese words when kFlags has them.
  for (std::string_view flag : location.flags) add(ChineseFlag(flag));
  return line;
}

std::string_view NotAnAddressMessage() { return "错误,不是有效的IP地址！"; }
std::string_view UnknownAddressMessage() { return "错误,离线数据中没有该地址！"; }

}  // namespace qirvo
