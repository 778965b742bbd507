// SPDX-License-Identifier: MIT
// The slideshow's rhythm on its own, with no window: what it asks to show, and when.
#include "feed/slideshow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace qirvo {
namespace {

// Each test owns a QCoreApplication, whose event loop the slideshow's timers need, and spies on
// the slideshow's three signals from the time it is built.
class SlideshowRhythm : public testing::Test {
 protected:
  static QImage Picture(QRgb colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
  }

  // Declared before app_ because members are built in declaration order, and QCoreApplication
  // keeps a reference to argc that must outlive it.
  int argc_ = 0;
  QCoreApplication app_{argc_, nullptr};
  const Slides slides_{Picture(qRgb(255, 0, 0)), Picture(qRgb(0, 0, 255))};
  Slideshow show_{{.firstPictureMs = 150, .timerMs = 900}};
  QSignalSpy loaded_{&show_, &Slideshow::loaded};
  QSignalSpy shown_{&show_, &Slideshow::showPicture};
  QSignalSpy turns_{&show_, &Slideshow::turnEvery};

  // The image argument of the most recent showPicture.
  QImage LastShown() const { return shown_.last().at(0).value<QImage>(); }
};

TEST_F(SlideshowRhythm, PictureOneAtOnceThenPictureTwoWithTheTurnTimer) {
  show_.Loaded(slides_);
  EXPECT_EQ(loaded_.count(), 1);
  ASSERT_EQ(shown_.count(), 1);  // at once, not after a wait
  EXPECT_EQ(LastShown(), slides_.first);
  EXPECT_EQ(turns_.count(), 0);  // the turn timer waits for picture 2

  ASSERT_TRUE(QTest::qWaitFor([&] { return shown_.count() == 2; }, 5000));
  EXPECT_EQ(LastShown(), slides_.second);
  ASSERT_EQ(turns_.count(), 1);
  EXPECT_EQ(turns_.last().at(0).toInt(), 900);
}

TEST_F(SlideshowRhythm, EachTurnShowsPictureOneAgainThenPictureTwo) {
  show_.Loaded(slides_);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown_.count() == 2; }, 5000));
  show_.Turn();
  // Turn shows picture 1 synchronously, so the count is 3 with no wait.
  EXPECT_EQ(shown_.count(), 3);
  EXPECT_EQ(LastShown(), slides_.first);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown_.count() == 4; }, 5000));
  EXPECT_EQ(LastShown(), slides_.second);
  EXPECT_EQ(loaded_.count(), 1);
}

TEST_F(SlideshowRhythm, FailedDownloadsShowNothingButTheRhythmRuns) {
  // With empty Slides both showPicture signals carry null images, and the turn signal still comes.
  show_.Loaded({});
  ASSERT_TRUE(QTest::qWaitFor([&] { return turns_.count() == 1; }, 5000));
  ASSERT_EQ(shown_.count(), 2);
  EXPECT_TRUE(shown_.at(0).at(0).value<QImage>().isNull());
  EXPECT_TRUE(shown_.at(1).at(0).value<QImage>().isNull());
}

}  // namespace
}  // namespace qirvo
