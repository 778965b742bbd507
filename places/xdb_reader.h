// SPDX-License-Identifier: MIT
// ip2region's xdb format, structure versions 2 and 3, IPv4 and IPv6 files: a 256-byte
// header, a 256 x 256 vector index on the first two bytes, sorted segments, and region
// strings "国家|省份|城市|ISP|…".
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "places/mapped_file.h"
#include "places/place.h"

namespace qirvo {

bool LooksLikeXdb(std::span<const uint8_t> bytes);
std::unique_ptr<PlaceReader> OpenXdb(MappedFile file);

// The two ways ip2region has written its region strings: the current "国家|省份|城市|ISP|CN"
// and the older "国家|区域|省份|城市|ISP". A file is in one or the other throughout; telling
// them apart record by record misreads both (an ISP "XL" taken for a country code, a code "0"
// for an ISP).
enum class XdbLayout { kCodeLast, kAreaSecond };

// A region string as a place in the file's layout; "0" is the data's word for not known.
Place XdbRegionToPlace(std::string_view region, XdbLayout layout);

// Which layout `regions` follow, by what most of them show.
XdbLayout XdbLayoutOf(const std::vector<std::string_view>& regions);

}  // namespace qirvo
