// SPDX-License-Identifier: MIT
#include "core/idna.h"

#include <idn2.h>

#include <algorithm>

namespace qirvo {

std::optional<std::string> ToAsciiName(const std::string& name) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) return name;
  // IDNA 2008 with the UTS 46 mapping (full-width letters, "。" for "."), as browsers, curl
  // and dig send a name; the transitional rules for the few names only they accept.
  for (const int flags :
       {IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL, IDN2_NFC_INPUT | IDN2_TRANSITIONAL}) {
    char* ascii = nullptr;
    if (idn2_to_ascii_8z(name.c_str(), &ascii, flags) == IDN2_OK) {
      std::string result(ascii);
      idn2_free(ascii);
      return result;
    }
  }
  return std::nullopt;
}

}  // namespace qirvo
