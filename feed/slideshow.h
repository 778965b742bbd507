// SPDX-License-Identifier: MIT
// The slideshow's rhythm: which of the two pictures the frame shows, and when. It knows no
// widget; whoever owns the frame follows its signals.
#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>

#include "feed/slides.h"

namespace qirvo {

struct SlidePeriods {
  int firstPictureMs = 3000;  // picture 1 stays this long, then picture 2
  int timerMs = 6000;         // one whole turn
};

class Slideshow : public QObject {
  Q_OBJECT
 public:
  explicit Slideshow(SlidePeriods periods = {}, QObject* parent = nullptr);

  // Both downloads have ended: picture 1 now, picture 2 a little later.
  void Loaded(const Slides& slides);
  // The turn timer ticked: the same again.
  void Turn();

 signals:
  void loaded();                          // the loading note can go
  void showPicture(const QImage& image);  // the frame shows this now (null: nothing)
  void turnEvery(int periodMs);           // the turn timer runs with this period

 private:
  void ShowSecond();

  SlidePeriods periods_;
  Slides slides_;
  QTimer second_;
};

}  // namespace qirvo
