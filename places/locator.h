// SPDX-License-Identifier: MIT
// Where an IP address is, from databases on this machine only: the IP location database
// (country, autonomous system, flags) and any city-level files (IPDB, ip2region xdb, qqwry.dat,
// ZX IPv6, MaxMind DB), composed into one answer that names its sources.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/address.h"
#include "places/database_error.h"

namespace qirvo {

struct Location {
  std::string ip;  // as written conventionally
  AddressKind kind = AddressKind::kPublic;
  std::string countryCode;  // empty: not known, as every part below
  std::string countryName;
  std::string region;
  std::string city;
  std::string district;
  std::string isp;
  uint32_t asNumber = 0;
  std::string asName;
  std::vector<std::string_view>
      flags;  // "anonymous-proxy", "satellite-provider", "anycast", "drop"
  // Which file gave what: the place (country down to district) comes from one file alone.
  std::string placeSource;
  std::string ispSource;
  std::string networkSource;     // AS and flags
  std::string_view attribution;  // the place's publisher, where it asks to be credited
  std::string error;             // a file that failed on this address, and why

  bool Known() const {
    return !countryCode.empty() || !countryName.empty() || asNumber != 0 || !city.empty() ||
           !flags.empty();
  }
};

struct DatabaseInfo {
  std::string path;
  std::string format;
  std::string kind;  // what the data is, as the file says
  std::time_t built = 0;
  std::string vendor;
  std::string licence;
  uint64_t networks = 0;
  bool ipv4 = false;
  bool ipv6 = false;
  std::vector<std::string> fields;
  std::vector<std::string> languages;
  std::string origin;  // where an imported file came from
};

struct LocatorFiles {
  std::string locationDatabase;  // empty: the system's
  // City-level files, consulted in this order; empty: the installed ones.
  std::vector<std::string> placeDatabases;
};

class Locator {
 public:
  // Opens the databases once; throws DatabaseError for the IP location database and for a
  // file named in `files`. An installed file that cannot be read is left out, with a
  // warning. Locate is then safe from any thread.
  explicit Locator(const LocatorFiles& files = {});
  ~Locator();
  Locator(const Locator&) = delete;
  Locator& operator=(const Locator&) = delete;

  // nullopt when `text` is not an IP address.
  std::optional<Location> Locate(std::string_view text) const;
  Location Locate(const Address& address) const;

  std::vector<DatabaseInfo> Databases() const;
  // One line for each installed file left out, naming it and why.
  const std::vector<std::string>& Warnings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The system's IP location database: the updated copy when `location update` has made one.
std::string DefaultLocationDatabase();
// One line for people: "中国 江苏省 南京市 电信 AS4134", "美国 AS15169 GOOGLE 任播",
// "局域网地址", …. With an ISP, the AS goes by its number alone.
std::string Describe(const Location& location);

// The message for input that is not an IP address, for one the data does not know, and for
// one a damaged file could not answer.
std::string_view NotAnAddressMessage();
std::string_view UnknownAddressMessage();
std::string_view DamagedDataMessage();

}  // namespace qirvo
