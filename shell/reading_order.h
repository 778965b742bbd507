// SPDX-License-Identifier: MIT
// What a screen reader sees of the window's containers: the window as a window, and the
// controls in each container in the order they are read, not the order they are stacked.
#pragma once

namespace qirvo {

// Once per program, before the first window is shown; calling again changes nothing.
void InstallReadingOrder();

}  // namespace qirvo
