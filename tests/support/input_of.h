// SPDX-License-Identifier: MIT
// Standard input for qirvo-query's entry, given whole by a test.
#pragma once

#include <optional>
#include <string>

#include "cli/batch.h"

namespace qirvo::test {

// All of `text` as the input, at once; nullopt: an input that cannot be read.
inline ReadInput InputOf(std::optional<std::string> text) {
  return [text, given = false]() mutable -> std::optional<std::string> {
    if (!text) return std::nullopt;
    if (given) return std::string();
    given = true;
    return *text;
  };
}

}  // namespace qirvo::test
