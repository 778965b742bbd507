// SPDX-License-Identifier: MIT
#include "addresses/address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace qirvo {
namespace {

// INET6_ADDRSTRLEN counts the terminating NUL and fits the longest IPv6 text inet_ntop writes, so
// one buffer of this size serves both parsing and formatting.
constexpr size_t kLongestAddress = INET6_ADDRSTRLEN;

// Matches the twelve-byte ::ffff: prefix of an IPv4-mapped address, the form ParseAddress stores
// every IPv4 address in.
bool IsMappedIpv4(const in6_addr& a) {
  static constexpr std::array<uint8_t, 12> kPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return std::equal(kPrefix.begin(), kPrefix.end(), a.s6_addr);
}

// A prefix range: the first `bits` bits of `first` must equal the address's. Bytes of `first`
// beyond the prefix are never compared.
struct Range {
  std::array<uint8_t, 16> first;
  int bits;
  AddressKind kind;
};

// Builds a prefix in mapped form, so an IPv4 range of length n is written with 96 + n bits.
constexpr std::array<uint8_t, 16> V4(uint8_t a, uint8_t b = 0, uint8_t c = 0) {
  return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, a, b, c, 0};
}
constexpr std::array<uint8_t, 16> V6(uint8_t a, uint8_t b = 0, uint8_t c = 0, uint8_t d = 0) {
  return {a, b, c, d, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr std::array<uint8_t, 16> kLoopback6{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

using enum AddressKind;
// The first match wins, so the narrow ranges come before the wide ones they sit in.
// clang-format off
constexpr Range kRanges[] = {
    {V4(0), 96 + 8, kReserved},             {V4(10), 96 + 8, kPrivate},
    {V4(100, 64), 96 + 10, kPrivate},       {V4(127), 96 + 8, kLoopback},
    {V4(169, 254), 96 + 16, kPrivate},      {V4(172, 16), 96 + 12, kPrivate},
    {V4(192, 0, 0), 96 + 24, kReserved},    {V4(192, 0, 2), 96 + 24, kReserved},
    {V4(192, 88, 99), 96 + 24, kReserved},  {V4(192, 168), 96 + 16, kPrivate},
    {V4(198, 18), 96 + 15, kReserved},      {V4(198, 51, 100), 96 + 24, kReserved},
    {V4(203, 0, 113), 96 + 24, kReserved},  {V4(224), 96 + 4, kReserved},
    {V4(240), 96 + 4, kReserved},           {V4(0), 96, kPublic},
    {kLoopback6, 128, kLoopback},           {V6(0x20, 0x01, 0x0d, 0xb8), 32, kReserved},
    {V6(0x20), 3, kPublic},                 {V6(0xfc), 7, kPrivate},
    {V6(0xfe, 0x80), 10, kPrivate},         {V6(0), 0, kReserved},
};
// clang-format on

bool Within(const in6_addr& a, const Range& r) {
  // Worked example for V4(100, 64) with 96 + 10 bits: whole = 13, so bytes 0..12 must match, and
  // rest = 2 gives mask 0xC0 on byte 13, whose top two bits must equal 64.
  const int whole = r.bits / 8;
  if (!std::equal(r.first.begin(), r.first.begin() + whole, a.s6_addr)) return false;
  const int rest = r.bits % 8;
  if (rest == 0) return true;
  const auto mask = static_cast<uint8_t>(0xff << (8 - rest));
  return (a.s6_addr[whole] & mask) == r.first[whole];
}

}  // namespace

std::optional<Address> ParseAddress(std::string_view text) {
  // Rejecting text as long as the buffer keeps room for the NUL written below.
  if (text.empty() || text.size() >= kLongestAddress) return std::nullopt;
  if (text.find('\0') != std::string_view::npos) return std::nullopt;  // inet_pton would stop there
  char z[kLongestAddress];
  text.copy(z, text.size());
  z[text.size()] = '\0';
  Address address;
  in_addr v4{};
  if (::inet_pton(AF_INET, z, &v4) == 1) {
    address.family = 4;
    // The rest of `bytes` is already zero from its initializer, so only the 0xff pair is needed to
    // make ::ffff:a.b.c.d.
    address.bytes.s6_addr[10] = address.bytes.s6_addr[11] = 0xff;
    std::memcpy(address.bytes.s6_addr + 12, &v4, 4);
    return address;
  }
  if (::inet_pton(AF_INET6, z, &address.bytes) != 1) return std::nullopt;
  address.family = IsMappedIpv4(address.bytes) ? 4 : 6;
  return address;
}

std::string FormatAddress(const Address& address) {
  if (address.family == 6) {
    char z[kLongestAddress];
    ::inet_ntop(AF_INET6, &address.bytes, z, sizeof z);
    return z;
  }
  // inet_ntop formats through sprintf, which costs as much as the lookup that follows.
  std::string text;
  // 15 is the length of the longest dotted quad, 255.255.255.255.
  text.reserve(15);
  for (int i = 12; i < 16; ++i) {
    if (i > 12) text += '.';
    // Digits are written without leading zeros: 7 gives "7", 42 gives "42", 205 gives "2", 205 /
    // 10 % 10 = "0", then "5".
    const unsigned byte = address.bytes.s6_addr[i];
    if (byte >= 100) text += static_cast<char>('0' + byte / 100);
    if (byte >= 10) text += static_cast<char>('0' + byte / 10 % 10);
    text += static_cast<char>('0' + byte % 10);
  }
  return text;
}

AddressKind KindOf(const Address& address) {
  // The last table entry has 0 bits and so matches every address; the table's order alone decides
  // the kind.
  for (const Range& r : kRanges)
    if (Within(address.bytes, r)) return r.kind;
  return kReserved;
}

std::string_view KindName(AddressKind kind) {
  switch (kind) {
    case kPublic:
      return "public";
    case kPrivate:
      return "private";
    case kLoopback:
      return "loopback";
    case kReserved:
      return "reserved";
  }
  // Reached only by a value cast into the enum outside its four enumerators.
  return "reserved";
}

std::optional<std::string> DnsServerAddress(std::string_view text) {
  // Port used when the text names none.
  int number = 53;
  std::string_view host = text;
  std::string_view port;
  // Bracketed form: "[::1]:5353" gives host "::1" and port "5353".
  if (text.starts_with('[')) {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    // After "]" there may be nothing, or ":" followed by at least one character. So "[::1]x" and
    // "[::1]:" are refused.
    if (!rest.empty() && (!rest.starts_with(':') || rest.size() == 1)) return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    host = text.substr(0, text.find(':'));
    port = text.substr(text.find(':') + 1);
    if (port.empty()) return std::nullopt;
  }
  const std::optional<Address> address = ParseAddress(host);
  if (!address) return std::nullopt;
  if (!port.empty()) {
    // The end check refuses trailing text such as "53x". A leading "-" parses and then fails the
    // 1..65535 range.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
      return std::nullopt;
  }
  std::string server = FormatAddress(*address);
  // IPv6 hosts are bracketed so the colon before the port is unambiguous: "::1" becomes
  // "[::1]:53".
  if (address->family == 6) server.insert(0, 1, '[').push_back(']');
  return server.append(":").append(std::to_string(number));
}

// Any text DnsServerAddress can normalise counts as a server.
bool IsDnsServer(std::string_view server) { return DnsServerAddress(server).has_value(); }

}  // namespace qirvo
