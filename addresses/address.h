// SPDX-License-Identifier: MIT
// IP addresses as text and as the kinds of range they fall in.
#pragma once

#include <netinet/in.h>

#include <optional>
#include <string>
#include <string_view>

namespace qirvo {

enum class AddressKind { kPublic, kPrivate, kLoopback, kReserved };

// IPv4 is held as its IPv4-mapped IPv6 form (::ffff:a.b.c.d), as the location data does.
struct Address {
  in6_addr bytes{};
  int family = 0;  // 4 or 6
};

// Dotted quads without leading zeros and every IPv6 form, embedded IPv4 included; nothing
// else (no zone, no prefix length, no surrounding space).
std::optional<Address> ParseAddress(std::string_view text);

// The conventional text: 8.8.8.8, 2001:db8::1, ::ffff:1.2.3.4 as 1.2.3.4.
std::string FormatAddress(const Address& address);

AddressKind KindOf(const Address& address);

// "public", "private", "loopback", "reserved".
std::string_view KindName(AddressKind kind);

// A DNS server as typed ("1.2.3.4", "1.2.3.4:5353", "::1", "[::1]:53") in the form c-ares
// takes ("1.2.3.4:53", "[::1]:53"), or nullopt.
std::optional<std::string> DnsServerAddress(std::string_view text);
// Whether `server` is a form the resolver's server option takes.
bool IsDnsServer(std::string_view server);

}  // namespace qirvo
