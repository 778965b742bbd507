// SPDX-License-Identifier: MIT
// ip2region's xdb format, structure versions 2 and 3, IPv4 and IPv6 files: a 256-byte
// header, a 256 x 256 vector index on the first two bytes, sorted segments, and region
// strings "国家|省份|城市|ISP|…".
#pragma once

#include <memory>
#include <span>

#include "places/mapped_file.h"
#include "places/place.h"

namespace qirvo {

bool LooksLikeXdb(std::span<const uint8_t> bytes);
std::unique_ptr<PlaceReader> OpenXdb(MappedFile file);

// A region string as a place: the current layout "国家|省份|城市|ISP|CN" and the older
// "国家|区域|省份|城市|ISP"; "0" is the data's word for not known.
Place XdbRegionToPlace(std::string_view region);

}  // namespace qirvo
