// SPDX-License-Identifier: MIT
// What a lookup gives: the window's exact text, whether it is an answer or one of the
// messages, and the pieces it found, so that no caller has to parse the text.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/text.h"

namespace qirvo {

struct Outcome {
  using Value = std::variant<Text, bool>;  // Text in GBK

  Text text;              // what the window shows, byte for byte
  bool answered = false;  // false exactly when `text` is one of the lookup's messages
  std::vector<std::pair<std::string, Value>> fields;  // in the lookup's own order

  static Outcome Message(Text text) { return {std::move(text), false, {}}; }
};

}  // namespace qirvo
