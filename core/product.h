// SPDX-License-Identifier: MIT
// The product's name and its five pages' captions: what the window, the status line and the
// artwork that paints the captions all share.
#pragma once

namespace qirvo {

inline constexpr const char* kProductName = "VEXA丶Qirvo";

struct PageCaption {
  const char* name;
  int x, y, width, height;  // the navigation label over it, in the window
};

inline constexpr PageCaption kPageCaptions[] = {
    {"首页", 25, 106, 120, 32},      {"IP查询", 152, 106, 120, 32}, {"号码吉凶", 279, 106, 120, 32},
    {"冻结查询", 406, 106, 120, 32}, {"提取IP", 533, 106, 120, 32},
};

}  // namespace qirvo
