// SPDX-License-Identifier: MIT
// Copies text as it streams in, adding " [what]" after every address in it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qirvo {

class Annotator {
 public:
  // What to write between the brackets for an address, exactly as found in the text.
  using Describer = std::function<std::string(std::string_view address)>;

  // With `gbk`, the text is read by GBK characters (see FindAddresses).
  explicit Annotator(Describer describe, bool gbk = false)
      : describe_(std::move(describe)), gbk_(gbk) {}

  // Appends to `out` everything that can be written yet: whole lines, so an address is never
  // cut in two, or a long stretch without a line break.
  void Feed(std::string_view chunk, std::string& out);
  // The input ended: the rest.
  void Finish(std::string& out);

 private:
  void Annotate(std::string_view text, std::string& out);
  const std::string& Note(std::string_view address);

  Describer describe_;
  bool gbk_;
  std::string pending_;
  bool joined_ = false;     // what was written last ends inside a word
  bool inLongRun_ = false;  // ... inside a run of address characters too long to hold
  std::unordered_map<std::string, std::string> notes_;
};

}  // namespace qirvo
