// SPDX-License-Identifier: MIT
// The 纯真 data's two strings (a place written as one run, "江苏省南京市", and an area that is
// mostly the ISP) as the parts of a place.
#pragma once

#include <string_view>

#include "places/place.h"

namespace qirvo {

// Newer editions separate the parts ("中国–江苏–南京", or with tabs); older ones write them
// in one run, which is split at the provinces' names. Anything else is a country's name.
Place SplitChinesePlace(std::string_view country, std::string_view area);

}  // namespace qirvo
