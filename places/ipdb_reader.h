// SPDX-License-Identifier: MIT
// IPIP.net's IPDB format: JSON metadata, a binary tree of the address bits, and records of
// tab-separated fields, one column group per language.
#pragma once

#include <memory>

#include "places/mapped_file.h"
#include "places/place.h"

namespace qirvo {

std::unique_ptr<PlaceReader> OpenIpdb(MappedFile file);

}  // namespace qirvo
