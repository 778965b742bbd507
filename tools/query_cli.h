// SPDX-License-Identifier: MIT
// qirvo-query: the window's lookups for scripts and terminals.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qirvo {

// All of standard input, or nothing when it cannot be read.
using ReadInput = std::function<std::optional<std::string>()>;

enum ExitCode { kAllAnswered = 0, kSomeNotAnswered = 1, kUsageError = 2, kInputUnreadable = 3 };

// `args` excludes the program name. Returns the process exit code.
int RunQueryCli(const std::vector<std::string>& args, const ReadInput& readInput, std::ostream& out,
                std::ostream& err);

// Standard input read to its end with read(2), so a read error is told apart from the end.
std::optional<std::string> ReadStandardInput();

// The lines of a batch: LF or CR LF ended, a last line without an ending counts, an empty
// line is the empty input.
std::vector<std::string> SplitLines(const std::string& input);

}  // namespace qirvo
