// SPDX-License-Identifier: MIT
// The IP query page: a domain to its address and location, an address to its location.
#pragma once

#include "core/network.h"
#include "core/services.h"
#include "lookups/outcome.h"

namespace qirvo {

Outcome LookupDomain(const Text& domain, Network& net, const Services& services);
Outcome LookupIp(const Text& address, Network& net, const Services& services);

}  // namespace qirvo
