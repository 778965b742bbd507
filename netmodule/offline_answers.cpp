// SPDX-License-Identifier: MIT
#include "netmodule/offline_answers.h"

#include "core/charset.h"
#include "core/product.h"

namespace qirvo {
namespace {

// Holds the two fixed texts the window uses when offline, kept in UTF-8 here. One is the message
// that refuses a lookup with Reason::kOffline. The other is the status line, which is the product
// name followed by the offline notice.
constexpr std::string_view kNeedsNetwork = "错误,离线模式下不能查询,此查询需要联网！";
constexpr std::string_view kOfflineStatus =
    " - 离线模式 - IP查询只用本机的DNS和离线数据,不连接任何网站";

}  // namespace

Outcome OfflineAnswers::NeedsNetwork() {
  return Outcome::Message(Utf8ToGbk(kNeedsNetwork), Reason::kOffline);
}

Text OfflineAnswers::Status() { return Concat(Gbk(kProductName), Gbk(kOfflineStatus)); }

}  // namespace qirvo
