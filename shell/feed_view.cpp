// SPDX-License-Identifier: MIT
#include "shell/feed_view.h"

#include <QDesktopServices>

#include "feed/feed_tasks.h"
#include "shell/baked_pictures.h"
#include "shell/controls/period_timer.h"
#include "shell/controls/picture_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/text_boundary.h"

namespace qirvo {

namespace {

// Creates the slideshow as a child of `owner`, so it lives until `owner` does. Its signals hide
// the loading indicator, put each picture into the frame and set the timer's period. Each tick of
// that timer turns to the next slide.
Slideshow* WireSlideshow(const WindowControls& c, SlidePeriods periods, QObject* owner) {
  auto* show = new Slideshow(periods, owner);
  QObject::connect(show, &Slideshow::loaded, c.slideLoading, &QWidget::hide);
  QObject::connect(show, &Slideshow::showPicture, c.slideFrame, &PictureBox::SetImage);
  QObject::connect(show, &Slideshow::turnEvery, c.slideTimer, &PeriodTimer::SetPeriod);
  QObject::connect(c.slideTimer, &QTimer::timeout, show, &Slideshow::Turn);
  return show;
}

}  // namespace

// The two pictures are handed over at once, so nothing here waits for a download.
void ShowBuiltInSlides(const WindowControls& c, SlidePeriods periods, QObject* owner) {
  WireSlideshow(c, periods, owner)->Loaded({BakedImage("hdp_1"), BakedImage("hdp_2")});
}

// The slideshow and its link are wired now. The feed's tasks start only when the returned function
// is called, which lets the caller hold them back, for instance until after the first frame.
std::function<void()> ShowFeed(const WindowControls& c, std::shared_ptr<Network> net,
                               const Services& services, SlidePeriods periods, QObject* owner) {
  Slideshow* show = WireSlideshow(c, periods, owner);
  // The link is worked out once, at wiring time. Each press opens it with the desktop's handler.
  QObject::connect(c.slideLink, &TransparentLabel::pressed, show,
                   [link = SlideshowLink(services)] { QDesktopServices::openUrl(link); });

  // The status label's pointer is copied out because the returned function may run after the `c`
  // reference has gone out of scope.
  TransparentLabel* status = c.status;
  return [net = std::move(net), services, owner, show, status] {
    StartFeedTasks(
        net, services,
        {.owner = owner,
         .slidesLoaded = [show](const Slides& slides) { show->Loaded(slides); },
         .statusKnown = [status](const Text& line) { status->SetText(FromText(line)); }});
  };
}

}  // namespace qirvo
