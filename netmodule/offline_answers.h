// SPDX-License-Identifier: MIT
// The IP query page answered from this machine alone: what the window asks of the answers
// that the network module opens (LocalAnswers), and the words it says itself.
#pragma once

#include "core/text.h"
#include "lookups/outcome.h"

namespace qirvo {

class OfflineAnswers {
 public:
  virtual ~OfflineAnswers() = default;
  virtual Outcome Domain(const Text& domain) const = 0;
  virtual Outcome Ip(const Text& address) const = 0;

  // What the QQ pages say: they have no answer without the network.
  static Outcome NeedsNetwork();
  // The status line: the product, then that it runs offline.
  static Text Status();
};

}  // namespace qirvo
