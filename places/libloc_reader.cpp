// SPDX-License-Identifier: MIT
#include "places/libloc_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "places/byte_order.h"
#include "places/database_error.h"
#include "places/mapped_file.h"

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
};
constexpr Flag kFlags[] = {
    {LOC_NETWORK_FLAG_ANONYMOUS_PROXY, "anonymous-proxy"},
    {LOC_NETWORK_FLAG_SATELLITE_PROVIDER, "satellite-provider"},
    {LOC_NETWORK_FLAG_ANYCAST, "anycast"},
    {LOC_NETWORK_FLAG_DROP, "drop"},
};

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

std::string TextOf(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

struct LiblocReader::Impl {
  loc_ctx* ctx = nullptr;
  loc_database* db = nullptr;
  std::string path;
  PlaceDataInfo info;
  mutable std::mutex mutex;  // libloc counts references without atomics; the names below
  mutable std::unordered_map<uint32_t, std::string> asNames;

  Impl() = default;
  ~Impl() {
    if (db) loc_database_unref(db);
    if (ctx) loc_unref(ctx);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  const std::string& AsName(uint32_t number) const;
};

// Finding a name in the database is a search and a copy; a log names the same few networks
// over and over.
const std::string& LiblocReader::Impl::AsName(uint32_t number) const {
  auto [known, added] = asNames.try_emplace(number);
  if (!added) return known->second;
  loc_as* as = nullptr;
  if (loc_database_get_as(db, &as, number) == 0 && as) {
    if (const char* name = loc_as_get_name(as)) known->second = name;
    loc_as_unref(as);
  }
  return known->second;
}

LiblocReader::LiblocReader(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  CheckLocationDatabase(path);
  if (loc_new(&impl_->ctx) != 0) throw DatabaseError("cannot start libloc");
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) throw DatabaseError(path + ": " + std::strerror(errno));
  const int failed = loc_database_new(impl_->ctx, &impl_->db, file);
  std::fclose(file);
  if (failed != 0) throw DatabaseError(path + " is not an IP location database");
  PlaceDataInfo& info = impl_->info;
  info.format = "libloc";
  info.description = TextOf(loc_database_get_description(impl_->db));
  info.built = loc_database_created_at(impl_->db);
  info.vendor = TextOf(loc_database_get_vendor(impl_->db));
  info.licence = TextOf(loc_database_get_license(impl_->db));
  info.ipv4 = info.ipv6 = true;
  info.fields = {"country", "as", "flags"};
}

LiblocReader::~LiblocReader() = default;

std::optional<NetworkFacts> LiblocReader::Find(const Address& address) const {
  std::lock_guard lock(impl_->mutex);
  loc_network* network = nullptr;
  if (loc_database_lookup(impl_->db, &address.bytes, &network) != 0 || !network)
    return std::nullopt;
  NetworkFacts facts;
  if (const char* code = loc_network_get_country_code(network); code && *code)
    facts.countryCode = code;
  facts.asNumber = loc_network_get_asn(network);
  for (const Flag& f : kFlags)
    if (loc_network_has_flag(network, f.bit)) facts.flags.push_back(f.name);
  loc_network_unref(network);
  if (facts.asNumber != 0) facts.asName = impl_->AsName(facts.asNumber);
  return facts;
}

const PlaceDataInfo& LiblocReader::Info() const { return impl_->info; }

const std::string& LiblocReader::Path() const { return impl_->path; }

// QIRVO_LOCATION_DB names another file, for a relocated install and for tests that must not
// depend on what `location update` last wrote.
std::string DefaultLocationDatabase() {
  const char* moved = std::getenv("QIRVO_LOCATION_DB");
  if (moved && *moved == '/') return moved;
  return ::access(kUpdatedLocationDatabase, R_OK) == 0 ? kUpdatedLocationDatabase
                                                       : kShippedLocationDatabase;
}

}  // namespace qirvo
