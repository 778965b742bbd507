// SPDX-License-Identifier: MIT
// qirvo-query: the window's lookups for scripts and terminals.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/exit_codes.h"

namespace qirvo {

// `args` excludes the program name. Returns the process exit code.
int RunQueryCli(const std::vector<std::string>& args, const ReadInput& readInput, std::ostream& out,
                std::ostream& err);

// The next piece of standard input, read with read(2) so that an error is told apart from
// the end; the end, too, once Ctrl+C has been pressed after StopReadingOnInterrupt()
// (cli/interrupt.h).
std::optional<std::string> ReadStandardInput();

}  // namespace qirvo
