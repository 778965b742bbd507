// SPDX-License-Identifier: MIT
// Internationalised domain names in the form the network carries them.
#pragma once

#include <optional>
#include <string>

namespace qirvo {

// The IDNA 2008 (UTS 46) ASCII form of a UTF-8 name, "xn--fiqs8s.cn" for "中国.cn"; an ASCII
// name as it is; nullopt when the name cannot have one.
std::optional<std::string> ToAsciiName(const std::string& name);

}  // namespace qirvo
