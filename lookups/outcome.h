// SPDX-License-Identifier: MIT
// What a lookup gives: the window's exact text, whether it is an answer or one of the
// messages, and the pieces it found, so that no caller has to parse the text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/text.h"

namespace qirvo {

// Why a lookup gave a message rather than an answer.
enum class Reason {
  kNone,  // it answered
  kEmptyInput,
  kInvalidInput,  // not a name, address or number the service takes, or one it calls invalid
  kNotFound,      // a well-formed input the service knows nothing of
  kOffline,       // the online check failed: nothing was asked
  kUnreachable,   // the service gave nothing back
  kBadPage,       // the service answered with a page that makes no sense
};

// "empty-input", "invalid-input", …; empty for kNone.
std::string_view ReasonName(Reason reason);

struct Outcome {
  using Value = std::variant<Text, bool>;  // Text in GBK

  Text text;              // what the window shows, byte for byte
  bool answered = false;  // false exactly when `text` is one of the lookup's messages
  std::vector<std::pair<std::string, Value>> fields;  // in the lookup's own order
  Reason reason = Reason::kNone;

  static Outcome Message(Text text, Reason reason) { return {std::move(text), false, {}, reason}; }
};

}  // namespace qirvo
