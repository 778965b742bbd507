// SPDX-License-Identifier: MIT
#include "lookups/messages.h"

#include "core/charset.h"
#include "lookups/outcome.h"

namespace qirvo {

// Names each Reason for reporting and builds the two shared GBK messages once each, as
// function-local statics, so every lookup returns the same bytes. ReasonName returns an empty
// string for kNone and for any value outside the enum.
std::string_view ReasonName(Reason reason) {
  switch (reason) {
    case Reason::kEmptyInput:
      return "empty-input";
    case Reason::kInvalidInput:
      return "invalid-input";
    case Reason::kNotFound:
      return "not-found";
    case Reason::kOffline:
      return "offline";
    case Reason::kUnreachable:
      return "unreachable";
    case Reason::kBadPage:
      return "bad-page";
    case Reason::kNone:
      break;
  }
  return "";
}

const Text& OfflineMessage() {
  static const Text text = Gbk("错误,请检查你的网络设置！");
  return text;
}

const Text& RetryMessage() {
  static const Text text = Gbk("错误,请重新查询！");
  return text;
}

}  // namespace qirvo
