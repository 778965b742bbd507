// SPDX-License-Identifier: MIT
#include "lookups/messages.h"

#include "core/charset.h"

namespace qirvo {

const Text& OfflineMessage() {
  static const Text text = Gbk("错误,请检查你的网络设置！");
  return text;
}

const Text& RetryMessage() {
  static const Text text = Gbk("错误,请重新查询！");
  return text;
}

}  // namespace qirvo
