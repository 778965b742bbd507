// SPDX-License-Identifier: MIT
// qirvo-query: the window's lookups for scripts and terminals.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch.h"

namespace qirvo {

enum ExitCode { kAllAnswered = 0, kSomeNotAnswered = 1, kUsageError = 2, kInputUnreadable = 3 };

// `args` excludes the program name. Returns the process exit code.
int RunQueryCli(const std::vector<std::string>& args, const ReadInput& readInput, std::ostream& out,
                std::ostream& err);

// The next piece of standard input, read with read(2) so that an error is told apart from
// the end; the end, too, once Ctrl+C has been pressed after StopReadingOnInterrupt().
std::optional<std::string> ReadStandardInput();

// From now on SIGINT ends the input rather than the process: the lines read are still
// answered and printed whole, and Interrupted() says so.
void StopReadingOnInterrupt();
bool Interrupted();

// All of `text` as the input, at once, for tests; nullopt: an input that cannot be read.
inline ReadInput InputOf(std::optional<std::string> text) {
  return [text, given = false]() mutable -> std::optional<std::string> {
    if (!text) return std::nullopt;
    if (given) return std::string();
    given = true;
    return *text;
  };
}

}  // namespace qirvo
