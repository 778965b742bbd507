// SPDX-License-Identifier: MIT
// Finding IPv4 and IPv6 addresses in free text, such as a log line.
#pragma once

#include <cstddef>
#include <string>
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
// "[2001:db8::1]:443", "ip=1.2.3.4,", "eth0:2001:db8::1" and "来自1.2.3.4的" hold one).
// `joined` says the text continues a word from before it, so its first characters are not
// a start. With `gbk`, the text is read by GBK characters, whose second byte may be an ASCII
// letter ("與" is C5 63) that belongs to the character, not to a word.
// A run of address characters (digits, a-f, ":" and ".") of kLongestRun or more holds no
// address: a stream reader cannot hold it whole. `inLongRun` says the text's first run
// continues such a run from before it.
inline constexpr size_t kLongestRun = size_t{1} << 16;
std::vector<Span> FindAddresses(std::string_view text, bool joined = false, bool gbk = false,
                                bool inLongRun = false);

// Whether `c` can be part of an address: a digit, a-f, A-F, ":" or ".".
bool IsAddressCharacter(char c);

// `text` with the second byte of every GBK character made a byte that is no letter (0x80),
// so that byte-wise rules see characters; the lead bytes are kept.
std::string MaskGbkTrailBytes(std::string_view text);

}  // namespace qirvo
