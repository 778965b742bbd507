// SPDX-License-Identifier: MIT
#include "feed/slideshow.h"

namespace qirvo {

Slideshow::Slideshow(SlidePeriods periods, QObject* parent) : QObject(parent), periods_(periods) {
  // A single-shot timer, not a wait, so the window keeps working while picture 1 shows.
  second_.setSingleShot(true);
  connect(&second_, &QTimer::timeout, this, &Slideshow::ShowSecond);
}

void Slideshow::Loaded(const Slides& slides) {
  slides_ = slides;
  emit loaded();
  Turn();
}

void Slideshow::Turn() {
  emit showPicture(slides_.first);
  second_.start(periods_.firstPictureMs);
}

void Slideshow::ShowSecond() {
  emit showPicture(slides_.second);
  // The turn timer starts when picture 2 first shows, so that first showing lasts a whole
  // period; asking for the same period again later changes nothing.
  emit turnEvery(periods_.timerMs);
}

}  // namespace qirvo
