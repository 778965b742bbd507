// SPDX-License-Identifier: MIT
#include "shell/baked_pictures.h"

#include <cstring>

namespace qirvo {

namespace {

const BakedPicture* Find(std::string_view name) {
  for (std::size_t i = 0; i < kBakedPictureCount; ++i)
    if (name == kBakedPictures[i].name) return &kBakedPictures[i];
  return nullptr;
}

// Four bytes a pixel, rows packed: what the baker writes.
int BytesPerLine(const BakedPicture& p) { return p.width * 4; }

QImage::Format FormatOf(const BakedPicture& p) {
  return p.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

QImage Wrap(const BakedPicture& p) {
  // The const constructor never writes to the pixels; a caller that paints on the image
  // gets a copy of its own.
  return QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, BytesPerLine(p),
                FormatOf(p));
}

QImage Compose(const BakedPicture& p) {
  const BakedPicture* base = Find(p.base);
  if (!base || *base->base) return {};
  QImage whole = Wrap(*base).copy();
  if (whole.size() != QSize(p.width, p.height) || whole.format() != FormatOf(p)) return {};
  for (int row = 0; row < p.rows; ++row)
    std::memcpy(whole.scanLine(p.top + row),
                p.pixels + static_cast<std::size_t>(row) * BytesPerLine(p),
                static_cast<std::size_t>(BytesPerLine(p)));
  return whole;
}

}  // namespace

QImage BakedImage(std::string_view name) {
  const BakedPicture* p = Find(name);
  if (!p) return {};
  return *p->base ? Compose(*p) : Wrap(*p);
}

}  // namespace qirvo
