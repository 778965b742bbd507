// SPDX-License-Identifier: MIT
// Ctrl+C for qirvo-query: it ends the input, not the process. What was answered is printed
// whole, nothing new starts, and the program exits 130 as a shell expects.
#pragma once

namespace qirvo {

// From now on SIGINT ends the input rather than the process, and Interrupted() says so.
void StopReadingOnInterrupt();
bool Interrupted();

}  // namespace qirvo
