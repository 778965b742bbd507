// SPDX-License-Identifier: MIT
// What every page's lookup is: its input, the network and the services in, the outcome out.
#pragma once

#include "core/network.h"
#include "core/services.h"
#include "lookups/outcome.h"

namespace qirvo {

using LookupFunction = Outcome(const Text& input, Network& net, const Services& services);

}  // namespace qirvo
