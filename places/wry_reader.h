// SPDX-License-Identifier: MIT
// The 纯真 formats: qqwry.dat (IPv4, GBK strings, 3-byte pointers) and the ZX IPv6 file
// ipv6wry.db (UTF-8, 64-bit keys). Both keep a sorted index of range starts and records of
// two strings, each of which may redirect to a string kept once elsewhere in the file.
#pragma once

#include <memory>
#include <span>

#include "places/mapped_file.h"
#include "places/place.h"

namespace qirvo {

bool LooksLikeQqwry(std::span<const uint8_t> bytes);
std::unique_ptr<PlaceReader> OpenQqwry(MappedFile file);
std::unique_ptr<PlaceReader> OpenZxIpv6(MappedFile file);

}  // namespace qirvo
