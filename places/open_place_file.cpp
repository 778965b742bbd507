// SPDX-License-Identifier: MIT
#include "places/open_place_file.h"

#include <algorithm>
#include <cstring>

#include "places/byte_order.h"
#include "places/database_error.h"
#include "places/ipdb_reader.h"
#include "places/mapped_file.h"
#include "places/mmdb_reader.h"
#include "places/wry_reader.h"
#include "places/xdb_reader.h"

namespace qirvo {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// MaxMind's metadata marker sits in the last 128 KiB.
bool IsMaxMind(std::span<const uint8_t> bytes) {
  constexpr std::string_view kMarker = "\xAB\xCD\xEFMaxMind.com";
  // Files under 128 KiB are searched whole, so `from` never falls before the first byte.
  const size_t tail = std::min<size_t>(bytes.size(), size_t{128} * 1024);
  const auto from = bytes.end() - static_cast<std::ptrdiff_t>(tail);
  const auto same = [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); };
  // The comparator compares the file's uint8_t bytes with the marker's chars.
  return std::search(from, bytes.end(), kMarker.begin(), kMarker.end(), same) != bytes.end();
}

// A big-endian metadata length followed by a JSON object.
bool IsIpdb(std::span<const uint8_t> bytes) {
  // The size check guarantees bytes[4] exists before it is read.
  return bytes.size() > 5 && bytes[4] == '{' && Inside(bytes, 4, BigEndian(bytes, 0, 4));
}

}  // namespace

std::unique_ptr<PlaceReader> OpenPlaceReader(const std::string& path) {
  // Files up to kLargestCopy are read into memory of their own, which is then moved into the
  // chosen reader. The MaxMind reader opens the path itself, so this copy is dropped.
  MappedFile file(path, MappedFile::Hold::kOwnCopy);
  const std::span<const uint8_t> bytes = file.Bytes();
  // This is checked first, so a libloc file passed as a city-level one gets an error that names
  // its kind.
  if (StartsWith(bytes, "LOCDBXX"))
    throw DatabaseError(path + ": an IP location database (libloc), not a city-level one");
  if (IsMaxMind(bytes)) return OpenMmdb(path);
  if (IsIpdb(bytes)) return OpenIpdb(std::move(file));
  if (StartsWith(bytes, "IPDB")) return OpenZxIpv6(std::move(file));
  if (LooksLikeXdb(bytes)) return OpenXdb(std::move(file));
  // This test goes last because it only checks that two offsets make a plausible index, so the
  // stricter markers above must win.
  if (LooksLikeQqwry(bytes)) return OpenQqwry(std::move(file));
  throw DatabaseError(path + ": not a location database of a format qirvo reads");
}

}  // namespace qirvo
