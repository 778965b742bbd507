// SPDX-License-Identifier: MIT
// What every user of the Network door shares, whichever network is behind it.
#include "core/network.h"

namespace qirvo {

Text EscapeUnsafeUrlBytes(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  Text out;
  out.reserve(url.size());
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

Text QueryUrl(std::string_view base, std::string_view pathAndKey, std::string_view input) {
  Text out = Concat(base, pathAndKey);
  out.reserve(out.size() + input.size());
  for (const char c : input) {
    if (c == '&')
      out += "%26";
    else if (c == '#')
      out += "%23";
    else
      out += c;
  }
  return out;
}

Text FetchText(Network& net, const Text& url) { return BytesToText(net.Fetch(url)); }

}  // namespace qirvo
