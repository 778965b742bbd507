// SPDX-License-Identifier: MIT
// A composed location in words for people, and the messages for what has no place.
#pragma once

#include <string>
#include <string_view>

#include "places/locator.h"

namespace qirvo {

// One line for people: "中国 江苏省 南京市 电信 AS4134", "美国 AS15169 GOOGLE 任播",
// "局域网地址", …. With an ISP, the AS goes by its number alone.
std::string Describe(const Location& location);

// The message for input that is not an IP address, for one the data does not know, and for
// one a damaged file could not answer.
std::string_view NotAnAddressMessage();
std::string_view UnknownAddressMessage();
std::string_view DamagedDataMessage();

}  // namespace qirvo
