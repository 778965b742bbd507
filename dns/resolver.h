// SPDX-License-Identifier: MIT
// Names to addresses by asking DNS directly (c-ares), with the chain of aliases on the way.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/address.h"

namespace qirvo {

struct ResolvedAddress {
  std::string ip;
  int family = 4;  // 4 or 6
  bool operator==(const ResolvedAddress&) const = default;
};

enum class ResolveFailure {
  kNone,
  kInvalidName,
  kNoSuchName,
  kNoAddress,
  kNoAnswer,
  kRefused,       // the server said it will not answer
  kServerFailed,  // the server said it could not answer (SERVFAIL)
  kFailed,
};

struct Resolution {
  ResolveFailure failure = ResolveFailure::kNone;
  std::string name;                 // as asked, without a final dot
  std::vector<std::string> cnames;  // the chain of aliases, in order
  std::vector<ResolvedAddress> addresses;
};

struct ResolverOptions {
  // An IP address with an optional port: "127.0.0.1", "127.0.0.1:5353", "::1", "[::1]:5353".
  // Empty: the servers of the system's resolver configuration.
  std::string server;
  std::chrono::milliseconds patience{5000};  // for the whole question, retries included
};

// Host names of letters, digits, "-" and "_" in dot-separated labels, and internationalised
// names (中国.cn), asked in their IDNA form; an IP address is its own answer and asks nobody.
Resolution Resolve(std::string_view name, const ResolverOptions& options);

// "错误,该域名不存在！" and the others, for a failed resolution.
std::string_view FailureMessage(ResolveFailure failure);

}  // namespace qirvo
