// SPDX-License-Identifier: MIT
// Where an IP address is, from databases on this machine only: the IP location database
// (country, autonomous system, flags) and, when there is one, a MaxMind-format city database.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "offline/address.h"

namespace qirvo {

struct Location {
  std::string ip;  // as written conventionally
  AddressKind kind = AddressKind::kPublic;
  std::string countryCode;  // empty: not known, as every part below
  std::string countryName;
  std::string region;
  std::string city;
  uint32_t asNumber = 0;
  std::string asName;
  std::vector<std::string_view>
      flags;  // "anonymous-proxy", "satellite-provider", "anycast", "drop"

  bool Known() const { return !countryCode.empty() || asNumber != 0 || !city.empty(); }
};

struct DatabaseInfo {
  std::string path;
  std::string kind;  // what the data is, as the file says
  std::time_t built = 0;
  std::string vendor;
  std::string licence;
};

struct LocatorFiles {
  std::string locationDatabase;  // empty: the system's
  std::string cityDatabase;      // empty: the user's default file, when it exists
};

// A database that is missing or cannot be read; what() names the file.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Locator {
 public:
  // Opens the databases once; throws DatabaseError. Locate is then safe from any thread.
  explicit Locator(const LocatorFiles& files = {});
  ~Locator();
  Locator(const Locator&) = delete;
  Locator& operator=(const Locator&) = delete;

  // nullopt when `text` is not an IP address.
  std::optional<Location> Locate(std::string_view text) const;
  Location Locate(const Address& address) const;

  std::vector<DatabaseInfo> Databases() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The system's IP location database: the updated copy when `location update` has made one.
std::string DefaultLocationDatabase();
// $XDG_DATA_HOME/qirvo/city.mmdb, or ~/.local/share/qirvo/city.mmdb.
std::string DefaultCityDatabase();

// One line for people: "美国 加利福尼亚州 山景城 AS15169 GOOGLE 任播", "局域网地址", ….
std::string Describe(const Location& location);

// The message for input that is not an IP address, and for one the data does not know.
std::string_view NotAnAddressMessage();
std::string_view UnknownAddressMessage();

}  // namespace qirvo
