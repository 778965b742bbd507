// SPDX-License-Identifier: MIT
#include "feed/slides.h"

namespace qirvo {
namespace {

QImage Decode(const Bytes& bytes) {
  // Nothing fetched is no picture; asked to guess, Qt would load every image plugin first.
  if (bytes.empty()) return QImage();
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()));
}

}  // namespace

Slides LoadSlides(Network& net, const Services& services) {
  Slides slides;
  slides.first = Decode(net.Fetch(services.productSite + "/hdp/hdp_1.jpg"));
  slides.second = Decode(net.Fetch(services.productSite + "/hdp/hdp_2.jpg"));
  return slides;
}

QUrl SlideshowLink(const Services& services) {
  return QUrl(QString::fromStdString(services.productSite) + "/");
}

}  // namespace qirvo
