// SPDX-License-Identifier: MIT
// qirvo-query's exit codes, which scripts rely on: every command returns one of these.
#pragma once

namespace qirvo {

enum ExitCode { kAllAnswered = 0, kSomeNotAnswered = 1, kUsageError = 2, kInputUnreadable = 3 };

}  // namespace qirvo
