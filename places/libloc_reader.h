// SPDX-License-Identifier: MIT
// The IP location data (libloc, Debian's libloc-database): country, autonomous system and
// flags of every public network, in IPv4 and IPv6.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/address.h"
#include "places/place.h"

namespace qirvo {

struct NetworkFacts {
  std::string countryCode;  // empty: not known
  uint32_t asNumber = 0;
  std::string asName;
  std::vector<std::string_view> flags;  // "anonymous-proxy", "satellite-provider", …
};

class LiblocReader {
 public:
  // Checks the file's sections against its size before libloc maps them; throws
  // DatabaseError naming the file.
  explicit LiblocReader(const std::string& path);
  ~LiblocReader();
  LiblocReader(const LiblocReader&) = delete;
  LiblocReader& operator=(const LiblocReader&) = delete;

  // nullopt: no network holds the address. Safe from any thread.
  std::optional<NetworkFacts> Find(const Address& address) const;
  const PlaceDataInfo& Info() const;
  const std::string& Path() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The system's IP location database: the updated copy when `location update` has made one,
// or the file QIRVO_LOCATION_DB names.
std::string DefaultLocationDatabase();

}  // namespace qirvo
