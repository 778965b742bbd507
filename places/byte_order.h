// SPDX-License-Identifier: MIT
// Integers read from a mapped file at an offset the caller has checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qirvo {

inline uint64_t LittleEndian(std::span<const uint8_t> bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = width; i-- > 0;) value = (value << 8) | bytes[at + i];
  return value;
}

inline uint64_t BigEndian(std::span<const uint8_t> bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

// Whether [at, at + length) lies inside `bytes`, without overflowing.
inline bool Inside(std::span<const uint8_t> bytes, uint64_t at, uint64_t length) {
  return at <= bytes.size() && length <= bytes.size() - at;
}

}  // namespace qirvo
