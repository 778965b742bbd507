// SPDX-License-Identifier: MIT
// The number fortune page: the reading a fortune site publishes for a QQ number.
#pragma once

#include "core/network.h"
#include "core/services.h"
#include "lookups/outcome.h"

namespace qirvo {

Outcome LookupQqFortune(const Text& number, Network& net, const Services& services);

}  // namespace qirvo
