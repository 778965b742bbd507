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
  // The code of a country by its Chinese name, as the list or the data writes it ("韩国" as
  // well as the list's "大韩民国"); empty when it is none.
  std::string CodeOf(std::string_view name) const;
  // How many leading bytes of `text` are a country's name (the longest), with its code; 0
  // when it starts with none. For data that writes a whole place in one run.
  size_t NameAtStart(std::string_view text, std::string& code) const;

  size_t size() const { return names_.size(); }

 private:
  std::unordered_map<std::string, std::string> names_;
  std::unordered_map<std::string, std::string> codes_;
};

}  // namespace qirvo
