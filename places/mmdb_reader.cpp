// SPDX-License-Identifier: MIT
#include "places/mmdb_reader.h"

#include <maxminddb.h>
#include <sys/socket.h>

#include <cstring>

#include "places/database_error.h"

namespace qirvo {
namespace {

// A string from the file, or empty; a look-up error is the file's fault, not "unknown".
class Entry {
 public:
  Entry(MMDB_entry_s entry, const std::string& path) : entry_(entry), path_(path) {}

  std::string Get(const char* const* route) {
    MMDB_entry_data_s data{};
    const int status = MMDB_aget_value(&entry_, &data, route);
    if (status == MMDB_LOOKUP_PATH_DOES_NOT_MATCH_DATA_ERROR ||
        status == MMDB_INVALID_LOOKUP_PATH_ERROR)
      return {};
    if (status != MMDB_SUCCESS) throw DatabaseError(path_ + ": " + MMDB_strerror(status));
    if (!data.has_data || data.type != MMDB_DATA_TYPE_UTF8_STRING) return {};
    return std::string(data.utf8_string, data.data_size);
  }

  // Chinese where the file has Chinese.
  std::string Name(const char* what, const char* index) {
    for (const char* language : {"zh-CN", "en"}) {
      const char* withIndex[] = {what, index, "names", language, nullptr};
      const char* without[] = {what, "names", language, nullptr};
      std::string name = Get(index ? withIndex : without);
      if (!name.empty()) return name;
    }
    return {};
  }

 private:
  MMDB_entry_s entry_;
  const std::string& path_;
};

class MmdbReader final : public PlaceReader {
 public:
  explicit MmdbReader(const std::string& path) : path_(path) {
    const int status = MMDB_open(path.c_str(), MMDB_MODE_MMAP, &mmdb_);
    if (status != MMDB_SUCCESS) throw DatabaseError(path + ": " + MMDB_strerror(status));
    const MMDB_metadata_s& meta = mmdb_.metadata;
    info_.format = "MaxMind DB";
    info_.description = meta.database_type ? meta.database_type : "";
    info_.built = static_cast<std::time_t>(meta.build_epoch);
    // Its metadata counts tree nodes, not networks; counting those is a walk of the whole
    // tree, so the count is left unknown.
    info_.ipv4 = true;
    info_.ipv6 = meta.ip_version == 6;
    for (size_t i = 0; i < meta.languages.count; ++i)
      info_.languages.emplace_back(meta.languages.names[i]);
  }
  ~MmdbReader() override { MMDB_close(&mmdb_); }
  MmdbReader(const MmdbReader&) = delete;
  MmdbReader& operator=(const MmdbReader&) = delete;

  std::optional<Place> Find(const Address& address) const override;
  const PlaceDataInfo& Info() const override { return info_; }
  const std::string& Path() const override { return path_; }

 private:
  std::string path_;
  MMDB_s mmdb_{};
  PlaceDataInfo info_;
};

std::optional<Place> MmdbReader::Find(const Address& address) const {
  // The file keeps IPv4 in a tree of its own, reached only through an IPv4 socket address.
  sockaddr_storage where{};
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
  auto* mmdb = const_cast<MMDB_s*>(&mmdb_);  // look-ups do not change it; the API is not const
  MMDB_lookup_result_s found =
      MMDB_lookup_sockaddr(mmdb, reinterpret_cast<const sockaddr*>(&where), &error);
  if (error != MMDB_SUCCESS) throw DatabaseError(path_ + ": " + MMDB_strerror(error));
  if (!found.found_entry) return std::nullopt;
  Entry entry(found.entry, path_);
  Place place;
  const char* code[] = {"country", "iso_code", nullptr};
  place.countryCode = entry.Get(code);
  place.country = entry.Name("country", nullptr);
  place.region = entry.Name("subdivisions", "0");
  place.city = entry.Name("city", nullptr);
  const char* isp[] = {"isp", nullptr};
  place.isp = entry.Get(isp);
  return place;
}

}  // namespace

std::unique_ptr<PlaceReader> OpenMmdb(const std::string& path) {
  return std::make_unique<MmdbReader>(path);
}

}  // namespace qirvo
