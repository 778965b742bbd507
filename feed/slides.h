// SPDX-License-Identifier: MIT
// The home page's two pictures, fetched from the product's site and decoded.
#pragma once

#include <QImage>
#include <QUrl>

#include "core/network.h"
#include "core/services.h"

namespace qirvo {

struct Slides {
  QImage first;  // a null image: that download failed or was no picture
  QImage second;
};

// Blocks for both downloads; meant for a thread of its own.
Slides LoadSlides(Network& net, const Services& services);

// Where a press on the slideshow takes the user: the product's site.
QUrl SlideshowLink(const Services& services);

}  // namespace qirvo
