// SPDX-License-Identifier: MIT
// Modules the window must refuse: one from another build of the same version (its identity
// differs in the hash), and, built with QIRVO_NO_ENTRY, a shared object without the entry.
#include "generated/version.h"
#include "netmodule/module_entries.h"

#ifndef QIRVO_NO_ENTRY
extern "C" __attribute__((visibility("default")))
const qirvo::NetworkModuleEntries qirvo_network_module_1 = {QIRVO_VERSION "+0000000000000000",
                                                            nullptr, nullptr};
#else
extern "C" __attribute__((visibility("default"))) const int qirvo_something_else = 1;
#endif
