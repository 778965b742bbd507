// SPDX-License-Identifier: MIT
// Modules the window must refuse: one from another build (with an entry table of version
// 0.1), and, built with QIRVO_NO_ENTRY, a shared object without the entry at all.
#include "shell/network_module.h"

#ifndef QIRVO_NO_ENTRY
extern "C" __attribute__((visibility("default")))
const qirvo::NetworkModuleEntries qirvo_network_module_1 = {"0.1", nullptr, nullptr};
#else
extern "C" __attribute__((visibility("default"))) const int qirvo_something_else = 1;
#endif
