// SPDX-License-Identifier: MIT
// The offline answers themselves: the system's resolver and the location files, in the
// page's own words, each place marked as coming from offline data. Part of the network
// module; the window reaches them through OfflineAnswers.
#pragma once

#include <memory>
#include <string>

#include "dns/resolver.h"
#include "netmodule/offline_answers.h"
#include "places/locator.h"

namespace qirvo {

class LocalAnswers final : public OfflineAnswers {
 public:
  // `locator` may be null (no location data could be read): places then read as unknown.
  explicit LocalAnswers(std::shared_ptr<const Locator> locator, ResolverOptions resolver = {});

  Outcome Domain(const Text& domain) const override;
  Outcome Ip(const Text& address) const override;

 private:
  Text PlaceOf(const std::string& ip) const;

  std::shared_ptr<const Locator> locator_;
  ResolverOptions resolver_;
};

// The resolver (or `dns`, when given) and the installed location files, whose country names
// are read under a changed message language: call it before any thread starts. Problems
// with the files go to stderr; without them, places read as unknown.
std::shared_ptr<const OfflineAnswers> OpenLocalAnswers(const std::string& dns);

}  // namespace qirvo
