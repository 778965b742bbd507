// SPDX-License-Identifier: MIT
// MaxMind DB files (GeoLite2/GeoIP2 City and the like) through libmaxminddb: names in
// zh-CN, else in English.
#pragma once

#include <memory>
#include <string>

#include "places/place.h"

namespace qirvo {

std::unique_ptr<PlaceReader> OpenMmdb(const std::string& path);

}  // namespace qirvo
