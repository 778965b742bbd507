// SPDX-License-Identifier: MIT
// The IP query page: a domain to its address and location, an address to its location.
#pragma once

#include "core/network.h"
#include "core/services.h"
#include "lookups/outcome.h"

namespace qirvo {

Outcome LookupDomain(const Text& domain, Network& net, const Services& services);
Outcome LookupIp(const Text& address, Network& net, const Services& services);

// The page's answers and messages, for the same page answered from another source.
Outcome DomainAnswer(const Text& domain, const Text& ip, const Text& location);
Outcome IpAnswer(const Text& address, const Text& location);
enum class IpPageProblem { kEmptyDomain, kEmptyIp, kInvalidDomain, kUnresolvable, kInvalidIp };
Outcome IpPageMessage(IpPageProblem problem);

}  // namespace qirvo
