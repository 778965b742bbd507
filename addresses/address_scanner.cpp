// SPDX-License-Identifier: MIT
#include "addresses/address_scanner.h"

#include <array>
#include <cstdint>

#include "addresses/address.h"

namespace qirvo {
namespace {

enum Class : uint8_t {
  kOther = 0,
  kDigit = 1 << 0,
  kHexLetter = 1 << 1,
  kColon = 1 << 2,
  kDot = 1 << 3,
  kWord = 1 << 4,  // a letter beyond f, or "_": glues what it touches into a word
};
constexpr uint8_t kAddressCharacter = kDigit | kHexLetter | kColon | kDot;

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = c <= 'f' ? kHexLetter : kWord;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = c <= 'F' ? kHexLetter : kWord;
  classes['_'] = kWord;
  classes[':'] = kColon;
  classes['.'] = kDot;
  return classes;
}
constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

uint8_t ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

// A run of address characters, and whether word characters touch it on either side.
struct Run {
  std::string_view text;
  size_t start;
  bool joinedBefore;
  bool joinedAfter;
  std::string_view after;  // the text after the run
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (ClassOf(c) & (kHexLetter | kWord)) != 0; }

// Package versions hold dotted quads: "1.3.239.0-1", "8:6.9.11.60+dfsg-1", "2.0.1.1~rc1".
// A quad after an epoch ("8:") or before a revision ("-1", not "-1.2.3.4", a range), a
// "+word" or a "~word" is such a version, not an address.
bool IsVersion(const Run& run, size_t p, size_t end) {
  const std::string_view s = run.text;
  if (p > 0 && !run.joinedBefore && s[p - 1] == ':' &&
      s.substr(0, p - 1).find_first_not_of("0123456789") == std::string_view::npos)
    return true;  // the run is "EPOCH:QUAD"
  if (end != s.size() || run.after.size() < 2) return false;
  const char mark = run.after[0];
  const std::string_view rest = run.after.substr(1);
  if (mark == '+' || mark == '~') return IsAlnum(rest[0]);
  if (mark != '-' || !IsDigit(rest[0])) return false;
  const size_t digits = rest.find_first_not_of("0123456789");
  return digits == std::string_view::npos || rest[digits] != '.';
}

// The whole run as one IPv6 address, less what only separates it from a word before
// ("ip:2001:db8::1", "en0:2607:f140::1") and the full stops of a sentence's end.
bool FindIpv6(const Run& run, std::vector<Span>& found) {
  std::string_view s = run.text;
  if (run.joinedAfter) return false;
  if (run.joinedBefore) {  // the word's own tail first, "0" of "eth0:2001:db8::1"
    const size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon + 1 >= s.size() || s[colon + 1] == ':')
      return false;
    s.remove_prefix(colon + 1);
  }
  while (s.ends_with('.')) s.remove_suffix(1);
  const bool hasDigit = s.find_first_of("0123456789") != std::string_view::npos;
  if (!hasDigit || s.find(':') == s.rfind(':')) return false;  // two colons at least
  if (!ParseAddress(s)) return false;
  found.push_back({run.start + static_cast<size_t>(s.data() - run.text.data()), s.size()});
  return true;
}

// A dotted quad starting at `p` within the run, ending where the run ends, before a colon
// (a port) or before full stops that end the run.
size_t Ipv4At(const Run& run, size_t p) {
  const std::string_view s = run.text;
  size_t q = p;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (q == s.size() || s[q] != '.') return 0;
      ++q;
    }
    const size_t digits = q;
    while (q < s.size() && q - digits < 3 && (ClassOf(s[q]) & kDigit)) ++q;
    if (q == digits) return 0;
  }
  const std::string_view rest = s.substr(q);
  const bool port = rest.starts_with(':');
  const bool sentenceEnd = rest.find_first_not_of('.') == std::string_view::npos;
  if (!port && !(sentenceEnd && !run.joinedAfter)) return 0;
  return ParseAddress(s.substr(p, q - p)) ? q - p : 0;
}

void FindIpv4(const Run& run, std::vector<Span>& found) {
  const std::string_view s = run.text;
  if (s.size() < 7) return;
  for (size_t p = 0; p + 7 <= s.size(); ++p) {
    if (!(ClassOf(s[p]) & kDigit)) continue;
    const bool start = p == 0 ? !run.joinedBefore : s[p - 1] == ':';
    if (!start) continue;
    if (const size_t size = Ipv4At(run, p)) {
      if (!IsVersion(run, p, p + size)) found.push_back({run.start + p, size});
      p += size;
    }
  }
}

void FindInRun(const Run& run, std::vector<Span>& found) {
  if (run.text.size() < 3) return;  // "::1" is the shortest that can be one
  if (!FindIpv6(run, found)) FindIpv4(run, found);
}

}  // namespace

std::string MaskGbkTrailBytes(std::string_view text) {
  std::string masked(text);
  for (size_t i = 0; i + 1 < masked.size(); ++i) {
    const auto lead = static_cast<unsigned char>(masked[i]);
    const auto trail = static_cast<unsigned char>(masked[i + 1]);
    if (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F)
      masked[++i] = static_cast<char>(0x80);
  }
  return masked;
}

bool IsAddressCharacter(char c) { return (ClassOf(c) & kAddressCharacter) != 0; }

std::vector<Span> FindAddresses(std::string_view text, bool joined, bool gbk, bool inLongRun) {
  if (gbk) return FindAddresses(MaskGbkTrailBytes(text), joined, false, inLongRun);
  std::vector<Span> found;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !(ClassOf(text[i]) & kAddressCharacter)) ++i;
    if (i == text.size()) break;
    const size_t start = i;
    while (i < text.size() && (ClassOf(text[i]) & kAddressCharacter)) ++i;
    if ((start == 0 && inLongRun) || i - start >= kLongestRun) continue;
    const bool before = start == 0 ? joined : (ClassOf(text[start - 1]) & kWord) != 0;
    const bool after = i < text.size() && (ClassOf(text[i]) & kWord) != 0;
    FindInRun({text.substr(start, i - start), start, before, after, text.substr(i)}, found);
  }
  return found;
}

}  // namespace qirvo
