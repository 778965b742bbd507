// SPDX-License-Identifier: MIT
// Any location file we read, its format told by its content rather than its name: users
// rename files, and mirrors serve them under other names.
#pragma once

#include <memory>
#include <string>

#include "places/place.h"

namespace qirvo {

// Opens the file and checks its whole structure; throws DatabaseError naming the file and
// what is wrong.
std::unique_ptr<PlaceReader> OpenPlaceReader(const std::string& path);

}  // namespace qirvo
