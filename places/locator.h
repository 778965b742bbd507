// SPDX-License-Identifier: MIT
// Where an IP address is, from the files it is handed only: the IP location database
// (country, autonomous system, flags) and any city-level files (IPDB, ip2region xdb, qqwry.dat,
// ZX IPv6, MaxMind DB), composed into one answer that names its sources. Which files are
// installed is the data store's business, not the locator's.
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

// A city-level file to read. One the user named must open; an installed one that cannot be
// read is left out with a warning, so that one damaged download does not take every answer.
struct PlaceFile {
  PlaceFile(std::string filePath) : path(std::move(filePath)) {}  // NOLINT: a named file
  std::string path;
  bool installed = false;
  std::string licence;  // from the note an import left beside the file
  std::string origin;
  std::string noteProblem;  // why that note could not be used; empty: it could, or none
};

struct LocatorFiles {
  std::string locationDatabase;           // empty: the system's
  std::vector<PlaceFile> placeDatabases;  // consulted in this order
};

class Locator {
 public:
  // Opens the databases once; throws DatabaseError for the IP location database and for a
  // file the user named. An installed file that cannot be read is left out, with a warning.
  // Locate is then safe from any thread.
  explicit Locator(const LocatorFiles& files = {});
  ~Locator();
  Locator(const Locator&) = delete;
  Locator& operator=(const Locator&) = delete;

  // nullopt when `text` is not an IP address.
  std::optional<Location> Locate(std::string_view text) const;
  Location Locate(const Address& address) const;

  std::vector<DatabaseInfo> Databases() const;
  // One line for each installed file left out and each note that could not be used, naming
  // it and why.
  const std::vector<std::string>& Warnings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qirvo
