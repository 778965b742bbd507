// SPDX-License-Identifier: MIT
// The IP query page answered from this machine alone: the system's resolver and the
// location files, in the page's own words, each place marked as coming from offline data.
#pragma once

#include <memory>

#include "core/text.h"
#include "lookups/outcome.h"
#include "offline/locator.h"
#include "offline/resolver.h"

namespace qirvo {

class OfflineAnswers {
 public:
  // `locator` may be null (no location data could be read): places then read as unknown.
  OfflineAnswers(std::shared_ptr<const Locator> locator, ResolverOptions resolver = {});

  Outcome Domain(const Text& domain) const;
  Outcome Ip(const Text& address) const;
  // What the QQ pages say: they have no answer without the network.
  static Outcome NeedsNetwork();
  // The status line: the product, then that it runs offline.
  static Text Status();

 private:
  Text PlaceOf(const std::string& ip) const;

  std::shared_ptr<const Locator> locator_;
  ResolverOptions resolver_;
};

}  // namespace qirvo
