// SPDX-License-Identifier: MIT
// Country names in Chinese, from the ISO 3166-1 list and its zh_CN translation (iso-codes).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace qirvo {

class CountryNames {
 public:
  // Reads the list and its translation once. Changes the process's message language for
  // a moment, so it must be made while no other thread runs.
  CountryNames();

  // The Chinese name of a two-letter code; the code itself when the list has no such country
  // (the location data also uses codes of its own, such as "EU").
  std::string NameOf(std::string_view code) const;

  size_t size() const { return names_.size(); }

 private:
  std::unordered_map<std::string, std::string> names_;
};

}  // namespace qirvo
