// SPDX-License-Identifier: MIT
// What crosses between the window and its network module: one table, found by name in the
// module and refused when it comes from another build.
#pragma once

#include <memory>
#include <string>

#include "core/network.h"
#include "generated/build_identity.h"
#include "netmodule/offline_answers.h"

namespace qirvo {

struct NetworkModuleEntries {
  const char* build;  // QIRVO_BUILD_IDENTITY of the module's build
  std::shared_ptr<Network> (*openNetwork)(const Text& probeUrl);
  // May write warnings about the location files to stderr; call before any thread starts.
  std::shared_ptr<const OfflineAnswers> (*openOfflineAnswers)(const std::string& dns);
};

inline constexpr const char* kNetworkModuleEntry = "qirvo_network_module_1";
inline constexpr const char* kNetworkModuleFile = "qirvo-network.so";

}  // namespace qirvo
