// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "shell/application.h"
#include "shell/controls/period_timer.h"
#include "shell/controls/picture_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/main_window.h"
#include "tests/support/exit_clock.h"
#include "tests/support/loopback.h"
#include "tools/services_emulator.h"

namespace qirvo {
namespace {

using namespace std::chrono_literals;

// Takes the browser hand-off instead of a browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Every URL handed to Open, in the order it arrived.
  QList<QUrl> opened;
 public slots:
  // QDesktopServices calls this by the slot name given to setUrlHandler, so it must stay a slot
  // named Open.
  void Open(const QUrl& url) { opened << url; }
};

// Encodes image as JPEG at quality 95 into memory, for test servers that send pictures.
QByteArray Jpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 95);
  return bytes;
}

// Holds each connection without answering until the client gives up.
void Stall(int fd, const std::string&) {
  // Waits up to 5 s for one byte from the client and then returns without sending anything, so the
  // request is never answered.
  pollfd p{fd, POLLIN, 0};
  char c;
  if (::poll(&p, 1, 5000) == 1) ::recv(fd, &c, 1, 0);
}

// Notes the moment a widget is hidden; hiding is synchronous, so the stamp is exact.
class HideStamp : public QObject {
 public:
  // Parented to the watched widget, so it is deleted along with it.
  explicit HideStamp(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    // Only the first Hide starts the clock, so a later hide cannot move the stamp.
    if (e->type() == QEvent::Hide && !clock.isValid()) clock.start();
    // Watches only; the event still reaches the widget.
    return false;
  }
  QElapsedTimer clock;
};

// Each test builds one MainWindow against a chosen base address and reads its controls through the
// accessors below.
class FeedTest : public testing::Test {
 protected:
  void Open(const std::string& base, SlidePeriods periods) {
    const Services services = Services::At(base);
    FetchLimits limits;
    // One-second connect, idle and probe limits keep a stalled server within the 5000 ms waits the
    // tests use.
    limits.connect = 1s;
    limits.idle = 1s;
    limits.probe = 1s;
    window_ = std::make_unique<MainWindow>(services,
                                           std::make_shared<CurlNetwork>(services.probe, limits));
    // StartFeed runs from the window's on-created hook, with the given periods.
    window_->SetOnCreated([periods](MainWindow& w) { w.StartFeed(periods); });
    // Attached before show(), so the stamp cannot miss the loading label being hidden.
    loadingHidden_ = new HideStamp(Loading());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  PictureBox* Frame() const { return window_->Controls().slideFrame; }
  TransparentLabel* Loading() const { return window_->Controls().slideLoading; }
  PeriodTimer* Timer() const { return window_->Controls().slideTimer; }
  TransparentLabel* Status() const { return window_->Controls().status; }
  // Compares the image the frame holds, not what is drawn on screen.
  bool Shows(const QImage& picture) const { return Frame()->Image() == picture; }

  std::unique_ptr<MainWindow> window_;
  HideStamp* loadingHidden_ = nullptr;  // picture 1 goes up in the same step
};

// Slide n is read from the application's Qt resources.
QImage Slide(int n) { return QImage(QStringLiteral(":/slides/hdp_%1.jpg").arg(n)); }

TEST_F(FeedTest, ShowsPictureOneThenTwoThenTurnsOnTheTimer) {
  ServicesEmulator site;
  Open(site.Base(), {.firstPictureMs = 800, .timerMs = 1600});
  // A period of 0 is read as a timer that is not running.
  EXPECT_EQ(Timer()->Period(), 0);  // nothing runs before the downloads end

  ASSERT_TRUE(QTest::qWaitFor([&] { return Loading()->isHidden(); }, 5000));
  EXPECT_TRUE(Shows(Slide(1)));
  EXPECT_EQ(Timer()->Period(), 0);  // started only when picture 2 first shows

  ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(Slide(2)); }, 5000));
  EXPECT_EQ(Timer()->Period(), 1600);

  // Each tick shows picture 1 at once and picture 2 a little later.
  QList<bool> firstAtTick;
  // Connected after the slideshow's own connection to the timer, so this slot runs second and sees
  // whether picture 1 went up in the same tick.
  QObject::connect(Timer(), &QTimer::timeout, [&] { firstAtTick << Shows(Slide(1)); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return firstAtTick.size() == 2; }, 5000));
  EXPECT_EQ(firstAtTick, QList<bool>({true, true}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(Slide(2)); }, 5000));
}

TEST_F(FeedTest, TheFirstPictureStaysThreeSecondsAndTheTimerTurnsEverySix) {
  ServicesEmulator site;
  Open(site.Base(), {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(Slide(2)); }, 10000));
  // Seen no earlier than it happened: coarse timers may fire up to 5% early, no more.
  EXPECT_GE(loadingHidden_->clock.elapsed(), 2800);
  EXPECT_EQ(Timer()->Period(), 6000);
}

TEST_F(FeedTest, FailedDownloadsLeaveTheFrameEmptyButTheTimerRuns) {
  // Port 1 refuses connections, so both downloads fail.
  Open("http://127.0.0.1:1", {.firstPictureMs = 100, .timerMs = 300});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Timer()->Period() == 300; }, 5000));
  EXPECT_TRUE(Loading()->isHidden());
  EXPECT_TRUE(Frame()->Image().isNull());
  // right(14) takes the last 14 characters, which is the length of the expected message.
  EXPECT_EQ(Status()->Text().right(14), QStringLiteral("获取失败,请重新打开本软件！"));
}

TEST_F(FeedTest, APictureLargerThanTheFrameShowsItsTopLeft) {
  // Red changes along x and green along y, so each sampled point has its own colour.
  QImage big(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x)
      big.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 300, 90));
  const QByteArray jpeg = Jpeg(big);
  test::HttpServer site([&](httplib::Server& s) {
    s.Get("/hdp/hdp_1.jpg", [&](const auto&, auto& res) {
      res.set_content(std::string(jpeg.constData(), static_cast<size_t>(jpeg.size())),
                      "image/jpeg");
    });
  });
  // Long periods keep picture 2 and the timer out of the way while picture 1 is checked.
  Open(site.Base(), {.firstPictureMs = 60'000, .timerMs = 120'000});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Frame()->Image().isNull(); }, 5000));
  const QImage decoded = Frame()->Image();
  // grab() renders the widget as drawn. The 285×183 frame is smaller than the 400×300 picture, so
  // matching pixels at corners and middle show it is drawn unscaled from its top-left.
  const QImage drawn = Frame()->grab().toImage();
  ASSERT_EQ(drawn.size(), QSize(285, 183));
  for (const QPoint p : {QPoint(0, 0), QPoint(150, 90), QPoint(284, 182)})
    EXPECT_EQ(drawn.pixel(p), decoded.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(FeedTest, UndecodablePictureLeavesItsSlotEmpty) {
  ServicesEmulator pictures;
  test::HttpServer site([&](httplib::Server& s) {
    s.Get("/hdp/hdp_1.jpg",
          [](const auto&, auto& res) { res.set_content("not a jpeg", "image/jpeg"); });
    s.Get("/hdp/hdp_2.jpg", [](const auto&, auto& res) {
      const QByteArray j = Jpeg(Slide(2));
      res.set_content(std::string(j.constData(), static_cast<size_t>(j.size())), "image/jpeg");
    });
  });
  // Picture 1 cannot be decoded and picture 2 can. The frame is still empty once loading is
  // hidden, and is filled later when picture 2 shows.
  Open(site.Base(), {.firstPictureMs = 200, .timerMs = 600});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Loading()->isHidden(); }, 5000));
  EXPECT_TRUE(Frame()->Image().isNull());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Frame()->Image().isNull(); }, 5000));
}

TEST_F(FeedTest, AClickWhileLoadingOpensTheSite) {
  UrlCatcher browser;
  QDesktopServices::setUrlHandler("http", &browser, "Open");
  test::RawServer stalled(Stall);
  // The stalled server keeps the downloads running, so the click lands while the loading label is
  // up.
  Open(stalled.Base(), {});
  auto* click = window_->Controls().slideLink;
  const QPoint centre = click->mapTo(window_.get(), click->rect().center());
  // The link's centre, mapped into window coordinates, is pressed through the window's handle.
  QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, centre);
  QDesktopServices::unsetUrlHandler("http");
  EXPECT_FALSE(Loading()->isHidden());
  // The site opened is the services base with a trailing slash.
  EXPECT_EQ(browser.opened, QList<QUrl>({QUrl(QString::fromStdString(stalled.Base() + "/"))}));
}

TEST_F(FeedTest, StatusLineKeepsItsFirstTextWhileTheCheckRuns) {
  test::RawServer stalled(Stall);
  Open(stalled.Base(), {});
  // After 300 ms the stalled check has not ended, so the status must still end with its starting
  // text.
  QTest::qWait(300);
  EXPECT_TRUE(Status()->Text().endsWith(QStringLiteral("最新版本:正在检测中,请销等...")));
}

TEST_F(FeedTest, StatusLineIsWrittenOnceTheCheckEnds) {
  ServicesEmulator site;
  Open(site.Base(), {});
  auto* line = Status();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return line->Text().endsWith(QStringLiteral("最新版本:1.0 - 目前是最新版本！")); },
      5000));
}

TEST_F(FeedTest, ClosingWhileBothDownloadsStallEndsAtOnce) {
  // The threadsafe style runs the death test in a re-executed test binary instead of forking this
  // process with its threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child opens the window against a stalled server, presses Close after 300 ms and runs the
  // event loop. It must exit with code 0.
  EXPECT_EXIT(
      {
        test::RawServer stalled(Stall);
        Open(stalled.Base(), {});
        auto* close = window_->Controls().close;
        test::ExitClock::PressLater(300, [&] {
          QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {},
                            close->mapTo(window_.get(), close->rect().center()));
        });
        ExecAndEnd();
      },
      testing::ExitedWithCode(0), "");
  // The time ExitClock reports, read in the parent after the child has ended, must be under one
  // second.
  EXPECT_LT(test::ExitClock::SinceStamp(), 1s);
}

}  // namespace
}  // namespace qirvo

#include "feed_window_test.moc"

namespace qirvo {
namespace {

// Notes whether the window had received its first paint when the network was first used.
class FirstUseNetwork : public Network {
 public:
  explicit FirstUseNetwork(const std::atomic<bool>& painted) : painted_(painted) {}
  // Each call is noted and then gets empty bytes or offline, so the window never receives data.
  Bytes Fetch(const Text&) override { return Note(), Bytes{}; }
  bool IsOnline() override { return Note(), false; }
  std::atomic<int> uses = 0;
  std::atomic<bool> usedBeforePaint = false;

 private:
  void Note() {
    // Only the first use compares against the paint flag. The counters are atomic, so the check
    // holds whichever thread calls.
    if (uses++ == 0 && !painted_) usedBeforePaint = true;
  }
  // Refers to the test's flag, which must outlive this object.
  const std::atomic<bool>& painted_;
};

class PaintSeen : public QObject {
 public:
  explicit PaintSeen(std::atomic<bool>& painted) : painted_(painted) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Sets the flag on any Paint event reaching the window and lets the event through.
    if (e->type() == QEvent::Paint) painted_ = true;
    return false;
  }

 private:
  std::atomic<bool>& painted_;
};

TEST(FeedStart, TheNetworkIsFirstUsedAfterTheFirstFrame) {
  std::atomic<bool> painted = false;
  auto network = std::make_shared<FirstUseNetwork>(painted);
  MainWindow window(Services::At("http://127.0.0.1:1"), network);
  PaintSeen seen(painted);
  // Installed before show() so the first paint cannot be missed.
  window.installEventFilter(&seen);
  window.SetOnCreated([](MainWindow& w) { w.StartFeed(); });
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return network->uses > 0; }, 5000));
  // painted must already have been true when the network was first used.
  EXPECT_FALSE(network->usedBeforePaint);
}

}  // namespace
}  // namespace qirvo
