// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace qirvo {

// A database that is missing, damaged or cannot be read; what() names the file and why.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace qirvo
