// SPDX-License-Identifier: MIT
// What every city-level reader answers: the place of an address, and what the file says of
// itself. The readers implement it; open_place_file.h picks one by a file's content.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addresses/address.h"

namespace qirvo {

// Every part may be empty: not known. Names are as the data writes them, in UTF-8.
struct Place {
  std::string countryCode;  // ISO 3166-1 alpha-2, when the data gives one
  std::string country;
  std::string region;  // province, state
  std::string city;
  std::string district;
  std::string isp;

  // How far down the place goes: 0 nothing, 1 country, 2 region, 3 city, 4 district.
  int Depth() const;
};

struct PlaceDataInfo {
  std::string format;     // "IPDB", "ip2region xdb 3", "qqwry.dat", "ZX IPv6", "MaxMind DB"
  std::time_t built = 0;  // 0: the file does not say
  uint64_t networks = 0;
  bool ipv4 = false;
  bool ipv6 = false;
  std::vector<std::string> fields;
  std::vector<std::string> languages;
  std::string description;
  std::string attribution;  // what every answer from the file must credit, as its publisher asks
  std::string vendor;
  std::string licence;  // as the file states it
};

// What the 纯真 (CZ88.NET) data asks every answer from it to credit.
inline constexpr const char* kCz88Attribution = "纯真网络 CZ88.NET";

class PlaceReader {
 public:
  virtual ~PlaceReader() = default;
  // nullopt: the file has no entry for the address. Safe from any thread; throws
  // DatabaseError when the file turns out to be damaged.
  virtual std::optional<Place> Find(const Address& address) const = 0;
  virtual const PlaceDataInfo& Info() const = 0;
  // The ranges of addresses the file answers, for people; Info().networks unless counting
  // them costs a walk, which only a listing of the files should pay.
  virtual uint64_t CountNetworks() const { return Info().networks; }
  virtual const std::string& Path() const = 0;
};

}  // namespace qirvo
