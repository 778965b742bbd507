// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QProcess>
#include <QTimer>
#include <chrono>

#include "shell/application.h"
#include "shell/controls/line_edit_box.h"
#include "shell/controls/window_mover.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/exit_clock.h"

namespace qirvo {
namespace {

using namespace std::chrono_literals;
using test::ExitClock;
using test::WindowTest;

TEST_F(WindowTest, CloseEndsTheProcessAtOnceWhileALookupStalls) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        services_.slowDelayMs = 60'000;
        window_->ShowPage(1);
        QueryOf(kIpQuery).input->setText("slow");
        Press(QueryOf(kIpQuery).press);
        ExitClock::PressLater(200, [this] { Press(Controls().close); });
        ExecAndEnd();
      },
      testing::ExitedWithCode(0), "");
  EXPECT_LT(ExitClock::SinceStamp(), 1s);
}

TEST_F(WindowTest, DestroyingTheWindowWaitsForNoStalledLookup) {
  services_.slowDelayMs = 60'000;
  window_->ShowPage(1);
  QueryOf(kIpQuery).input->setText("slow");
  Press(QueryOf(kIpQuery).press);
  QTest::qWait(200);  // the lookup is in its fetch
  const auto start = std::chrono::steady_clock::now();
  window_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // no busy cursor left behind
}

// The window's end abandons its transfers: a stalled fetch ends with it, rather than holding
// its thread (and the network) until the server gives up.
TEST_F(WindowTest, ClosingTheWindowEndsAStalledFetch) {
  services_.slowDelayMs = 60'000;
  const Services services = Services::At(services_.Base());
  auto network = std::make_shared<CurlNetwork>(services.probe);
  const std::weak_ptr<Network> watched = network;
  auto window = std::make_unique<MainWindow>(services, std::move(network));
  window->ShowPage(1);
  window->Controls().queries[kIpQuery].input->setText("slow");
  window->Controls().queries[kIpQuery].input->returnPressed();
  QTest::qWait(300);  // the lookup is in its fetch
  window.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return watched.expired(); }, 2000))
      << "the lookup still holds the network: its fetch was not abandoned";
}

// Minimising needs a window manager; the test brings its own.
class WithWindowManager : public WindowTest {
 protected:
  void SetUp() override {
    wm_.start("openbox", {"--sm-disable"});
    ASSERT_TRUE(wm_.waitForStarted());
    QTest::qWait(500);
  }
  void TearDown() override {
    wm_.kill();
    wm_.waitForFinished();
  }
  bool Minimised() const { return window_->windowState() & Qt::WindowMinimized; }
  void MinimiseAndRestore() {
    Press(Controls().minimise);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Minimised() && !window_->isActiveWindow(); }, 5000));
    window_->showNormal();  // what the task bar does
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Minimised(); }, 5000));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  QProcess wm_;
};

// Real pointer events through the X server, under a real window manager: the point of the
// window under the pointer at the press stays under it, however fast the drag, and a tap
// never starts a move.
TEST_F(WithWindowManager, ADragKeepsThePointersGripOnTheWindow) {
  WindowMover::SetSystemMove({});  // the platform's own way, as in the program
  const auto pointer = [](const QStringList& steps) {
    QProcess xdotool;
    xdotool.start("xdotool", steps);
    ASSERT_TRUE(xdotool.waitForFinished(5000));
  };
  const auto grab = [this] { return window_->mapToGlobal(QPoint(148, 120)); };  // between captions
  const auto at = [](QPoint p) {
    return QStringList{QString::number(p.x()), QString::number(p.y())};
  };
  const QPoint start = window_->pos();
  // One jump of 40,30 between press and release.
  pointer(QStringList{"mousemove"} + at(grab()) + QStringList{"mousedown", "1", "mousemove"} +
          at(grab() + QPoint(40, 30)) + QStringList{"mouseup", "1"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->pos() == start + QPoint(40, 30); }, 3000))
      << window_->pos().x() - start.x() << "," << window_->pos().y() - start.y();
  // A held drag of 60,40 in small steps.
  const QPoint second = window_->pos();
  const QPoint from = grab();
  pointer(QStringList{"mousemove"} + at(from) + QStringList{"mousedown", "1"});
  for (int step = 1; step <= 6; ++step) {
    pointer(QStringList{"mousemove"} + at(from + QPoint(10 * step, 40 * step / 6)));
    QTest::qWait(30);
  }
  pointer({"mouseup", "1"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->pos() == second + QPoint(60, 40); }, 3000))
      << window_->pos().x() - second.x() << "," << window_->pos().y() - second.y();
  // A tap, then the pointer moving on: nothing moves.
  const QPoint third = window_->pos();
  pointer(QStringList{"mousemove"} + at(grab()) + QStringList{"click", "1", "mousemove"} +
          at(grab() + QPoint(80, 60)));
  QTest::qWait(300);
  EXPECT_EQ(window_->pos(), third);
}

TEST_F(WithWindowManager, MinimiseAndRestoreKeepPageAndSkin) {
  Press(Controls().navigation[3]);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    MinimiseAndRestore();
    EXPECT_EQ(window_->CurrentPage(), 3);
    EXPECT_EQ(window_->Skin(), 3);
  }
}

TEST_F(WithWindowManager, CloseAfterMinimiseAndRestoreEndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MinimiseAndRestore();
        ExitClock::PressLater(0, [this] { Press(Controls().close); });
        ExecAndEnd();
      },
      testing::ExitedWithCode(0), "");
  EXPECT_LT(ExitClock::SinceStamp(), 1s);
}

}  // namespace
}  // namespace qirvo
