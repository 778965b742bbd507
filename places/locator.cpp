// SPDX-License-Identifier: MIT
#include "places/locator.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "datastore/data_store.h"
#include "places/byte_order.h"
#include "places/country_names.h"
#include "places/mapped_file.h"
#include "places/open_place_file.h"

extern "C" {
#include <libloc/as.h>
#include <libloc/database.h>
#include <libloc/libloc.h>
#include <libloc/network.h>
}

namespace qirvo {
namespace {

constexpr const char* kUpdatedLocationDatabase = "/var/lib/location/database.db";
constexpr const char* kShippedLocationDatabase = "/usr/share/libloc-location/location.db";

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

std::string_view ChineseFlag(std::string_view name) {
  for (const Flag& f : kFlags)
    if (f.name == name) return f.chinese;
  return name;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// The country as the place's file names it ("韩国", not the list's "大韩民国"), in Chinese
// from the list where the file writes it in English; its code from the file, or from the IP
// location data when both name the same country.
void TakeCountry(const Place& place, Location& location, const CountryNames& countries) {
  const bool same = place.countryCode.empty() ? place.country == location.countryName
                                              : place.countryCode == location.countryCode;
  if (!same) location.countryCode = place.countryCode;
  if (!place.country.empty() && !(IsAscii(place.country) && !location.countryCode.empty()))
    location.countryName = place.country;
  else if (!same)
    location.countryName = countries.NameOf(place.countryCode);
}

}  // namespace

struct Locator::Impl {
  loc_ctx* ctx = nullptr;
  loc_database* db = nullptr;
  std::string locationPath;
  std::vector<std::unique_ptr<PlaceReader>> places;
  std::vector<std::string> warnings;
  CountryNames countries;
  mutable std::mutex mutex;  // libloc counts references without atomics; the names below
  mutable std::unordered_map<uint32_t, std::string> asNames;

  Impl() = default;
  ~Impl() {
    if (db) loc_database_unref(db);
    if (ctx) loc_unref(ctx);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  void OpenLocation(const std::string& path);
  void AddNetwork(Location& location, const Address& address) const;
  const std::string& AsName(uint32_t number) const;
  void AddPlace(Location& location, const Address& address) const;
};

namespace {

// libloc maps the sections its header names without checking them against the file: a
// truncated copy reads past its end. Every section must lie inside the file.
void CheckLocationDatabase(const std::string& path) {
  const MappedFile file(path);  // refuses a FIFO or a device, names why it cannot be read
  const std::span<const uint8_t> bytes = file.Bytes();
  constexpr size_t kHeader = 8 + 8 + 13 * 4;  // magic and version, then the v1 header
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), "LOCDBXX", 7) != 0)
    throw DatabaseError(path + ": not an IP location database");
  if (bytes[7] != 1)
    throw DatabaseError(path + ": IP location database version " + std::to_string(bytes[7]) +
                        " is not known");
  for (size_t section = 0; section < 5; ++section) {  // ASes, networks, tree, countries, pool
    const size_t at = 8 + 8 + 12 + section * 8;
    if (!Inside(bytes, BigEndian(bytes, at, 4), BigEndian(bytes, at + 4, 4)))
      throw DatabaseError(path + ": truncated or damaged IP location database");
  }
}

}  // namespace

void Locator::Impl::OpenLocation(const std::string& path) {
  locationPath = path;
  CheckLocationDatabase(path);
  if (loc_new(&ctx) != 0) throw DatabaseError("cannot start libloc");
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) throw DatabaseError(path + ": " + std::strerror(errno));
  const int failed = loc_database_new(ctx, &db, file);
  std::fclose(file);
  if (failed != 0) throw DatabaseError(path + " is not an IP location database");
}

void Locator::Impl::AddNetwork(Location& location, const Address& address) const {
  loc_network* network = nullptr;
  if (loc_database_lookup(db, &address.bytes, &network) != 0 || !network) return;
  location.networkSource = locationPath;
  if (const char* code = loc_network_get_country_code(network); code && *code) {
    location.countryCode = code;
    location.countryName = countries.NameOf(code);
  }
  location.asNumber = loc_network_get_asn(network);
  for (const Flag& f : kFlags)
    if (loc_network_has_flag(network, f.bit)) location.flags.push_back(f.name);
  loc_network_unref(network);
  if (location.asNumber != 0) location.asName = AsName(location.asNumber);
}

// Finding a name in the database is a search and a copy; a log names the same few networks
// over and over.
const std::string& Locator::Impl::AsName(uint32_t number) const {
  auto [known, added] = asNames.try_emplace(number);
  if (!added) return known->second;
  loc_as* as = nullptr;
  if (loc_database_get_as(db, &as, number) == 0 && as) {
    if (const char* name = loc_as_get_name(as)) known->second = name;
    loc_as_unref(as);
  }
  return known->second;
}

// The place from the one file that knows most of it: never a country from one file and a
// city from another. A country the IP location data disagrees on is the file's, code and all.
// The ISP comes from that file too; another file's ISP only when no file knows the place.
void Locator::Impl::AddPlace(Location& location, const Address& address) const {
  std::optional<Place> best;
  const PlaceReader* bestReader = nullptr;
  std::string firstIsp;  // from any file, for when no file knows the place
  const PlaceReader* firstIspReader = nullptr;
  for (const std::unique_ptr<PlaceReader>& reader : places) {
    std::optional<Place> place;
    try {
      place = reader->Find(address);
    } catch (const DatabaseError& e) {
      if (location.error.empty()) location.error = e.what();
      continue;
    }
    if (!place) continue;
    if (firstIsp.empty() && !place->isp.empty())
      firstIsp = place->isp, firstIspReader = reader.get();
    if (place->Depth() > (best ? best->Depth() : 0))
      best = std::move(place), bestReader = reader.get();
  }
  const std::string& isp = best ? best->isp : firstIsp;
  if (!isp.empty())
    location.isp = isp, location.ispSource = (best ? bestReader : firstIspReader)->Path();
  if (!best) return;
  location.placeSource = bestReader->Path();
  location.attribution = bestReader->Info().attribution;
  if (!best->country.empty() || !best->countryCode.empty()) TakeCountry(*best, location, countries);
  location.region = best->region;
  location.city = best->city;
  location.district = best->district;
}

Locator::Locator(const LocatorFiles& files) : impl_(std::make_unique<Impl>()) {
  impl_->OpenLocation(files.locationDatabase.empty() ? DefaultLocationDatabase()
                                                     : files.locationDatabase);
  for (const std::string& path : files.placeDatabases)
    impl_->places.push_back(OpenPlaceReader(path));
  if (!files.placeDatabases.empty()) return;
  for (const std::string& path : InstalledDatabases()) {
    try {
      impl_->places.push_back(OpenPlaceReader(path));
    } catch (const DatabaseError& e) {
      impl_->warnings.emplace_back(e.what());
    }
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
  if (location.kind != AddressKind::kPublic) return location;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->AddNetwork(location, address);
  }
  impl_->AddPlace(location, address);
  return location;
}

std::vector<DatabaseInfo> Locator::Databases() const {
  auto text = [](const char* s) { return s ? std::string(s) : std::string(); };
  std::vector<DatabaseInfo> all;
  DatabaseInfo location;
  location.path = impl_->locationPath;
  location.format = "libloc";
  location.kind = text(loc_database_get_description(impl_->db));
  location.built = loc_database_created_at(impl_->db);
  location.vendor = text(loc_database_get_vendor(impl_->db));
  location.licence = text(loc_database_get_license(impl_->db));
  location.ipv4 = location.ipv6 = true;
  location.fields = {"country", "as", "flags"};
  all.push_back(std::move(location));
  for (const std::unique_ptr<PlaceReader>& reader : impl_->places) {
    const PlaceDataInfo& info = reader->Info();
    DatabaseInfo db{
        reader->Path(), info.format, info.description, info.built,     "", "", info.networks,
        info.ipv4,      info.ipv6,   info.fields,      info.languages, ""};
    if (const std::optional<SourceNote> note = ReadSourceNote(reader->Path())) {
      db.licence = note->licence;
      db.origin = note->origin;
    }
    all.push_back(std::move(db));
  }
  return all;
}

const std::vector<std::string>& Locator::Warnings() const { return impl_->warnings; }

std::string DefaultLocationDatabase() {
  return ::access(kUpdatedLocationDatabase, R_OK) == 0 ? kUpdatedLocationDatabase
                                                       : kShippedLocationDatabase;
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
  if (!location.Known()) return "未知地址";
  std::string line;
  auto add = [&line](std::string_view part) {
    if (part.empty()) return;
    if (!line.empty()) line += ' ';
    line += part;
  };
  add(location.countryName);
  if (location.region != location.countryName) add(location.region);
  if (location.city != location.region) add(location.city);
  add(location.district);
  add(location.isp);
  if (location.asNumber != 0) add("AS" + std::to_string(location.asNumber));
  if (location.isp.empty()) add(location.asName);
  for (std::string_view flag : location.flags) add(ChineseFlag(flag));
  return line;
}

std::string_view NotAnAddressMessage() { return "错误,不是有效的IP地址！"; }
std::string_view UnknownAddressMessage() { return "错误,离线数据中没有该地址！"; }
std::string_view DamagedDataMessage() { return "错误,离线数据已损坏！"; }

}  // namespace qirvo
