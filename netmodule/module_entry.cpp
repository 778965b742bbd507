// SPDX-License-Identifier: MIT
// The network module's one exported symbol: the table of what it opens.
#include "netmodule/local_answers.h"
#include "netmodule/module_entries.h"

namespace qirvo {
namespace {

std::shared_ptr<Network> OpenNetwork(const Text& probeUrl) {
  return std::make_shared<CurlNetwork>(probeUrl);
}

}  // namespace
}  // namespace qirvo

extern "C" __attribute__((visibility("default")))
const qirvo::NetworkModuleEntries qirvo_network_module_1 = {
    QIRVO_BUILD_IDENTITY, &qirvo::OpenNetwork, &qirvo::OpenLocalAnswers};
