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
// the end; the end, too, once Ctrl+C has been pressed after StopReadingOnInterrupt().
std::optional<std::string> ReadStandardInput();

// From now on SIGINT ends the input rather than the process: the lines read are still
// answered and printed whole, and Interrupted() says so.
void StopReadingOnInterrupt();
bool Interrupted();

}  // namespace qirvo
