// SPDX-License-Identifier: MIT
// The window's own pictures, carried as decoded pixels in read-only data: showing one costs
// no decode and no private copy, and its pages are shared with every other running window.
#pragma once

#include <QImage>
#include <cstddef>
#include <string_view>

namespace qirvo {

struct BakedPicture {
  const char* name;
  // A picture that differs from `base` in a band of rows only carries that band, rows
  // [top, top + rows); whole pictures have no base, top 0 and all their rows.
  const char* base;
  int width;
  int height;
  int top;
  int rows;
  bool alpha;
  const char* pixels;
};

extern const BakedPicture kBakedPictures[];
extern const std::size_t kBakedPictureCount;

// The picture called `name` (a skin "skin0".."skin4", or a small picture such as
// "intro_panel"), or a null image when there is none. A whole picture wraps the read-only
// pixels; a banded one is put together from its base, a copy of its own.
QImage BakedImage(std::string_view name);

}  // namespace qirvo
