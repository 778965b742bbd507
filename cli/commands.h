// SPDX-License-Identifier: MIT
// qirvo-query's commands: each input answered, printed, and the exit status.
#pragma once

#include <functional>
#include <optional>
#include <ostream>

#include "cli/batch.h"
#include "cli/options.h"

namespace qirvo {

using NextLine = std::function<std::optional<BatchLine>()>;

// Runs the command of `options` on every input `inputs` gives; returns the exit code.
int RunCommand(const Options& options, const NextLine& inputs, std::ostream& out,
               std::ostream& err);

}  // namespace qirvo
