// SPDX-License-Identifier: MIT
// Finding IPv4 and IPv6 addresses in free text, such as a log line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qirvo {

struct Span {
  size_t start = 0;
  size_t size = 0;
  bool operator==(const Span&) const = default;
};

// Every address in `text` that stands on its own: not part of a longer number, word or
// dotted name ("1.2.3.4.5", "v1.2.3.4", "a1.2.3.4" are not addresses; "1.2.3.4:80",
// "[2001:db8::1]:443", "ip=1.2.3.4," and "来自1.2.3.4的" hold one). `joined` says the
// text continues a word from before it, so its first characters are not a start.
std::vector<Span> FindAddresses(std::string_view text, bool joined = false);

}  // namespace qirvo
