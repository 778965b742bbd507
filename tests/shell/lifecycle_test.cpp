// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QProcess>
#include <QTimer>
#include <chrono>

#include "shell/application.h"
#include "shell/controls/line_edit_box.h"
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
