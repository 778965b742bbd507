// SPDX-License-Identifier: MIT
// The window on a Wayland compositor, natively (no XWayland): ctest runs this program under
// a headless weston (tests/shell/run-under-weston.sh).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>
#include <chrono>

#include "shell/application.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/exit_clock.h"

namespace qirvo {
namespace {

using namespace std::chrono_literals;
using test::ExitClock;
using test::WindowTest;

// The platform is asserted first, so the test fails rather than passes when it runs on anything
// but Wayland; the widget and its native window must both be 788 by 469, with no frame margins.
TEST_F(WindowTest, OnWaylandStartsFramelessAtItsSize) {
  ASSERT_EQ(QGuiApplication::platformName(), "wayland");
  EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window_->size(), QSize(788, 469));
  EXPECT_EQ(window_->windowHandle()->size(), QSize(788, 469));
  EXPECT_EQ(window_->windowHandle()->frameMargins(), QMargins());  // no decoration drawn
  EXPECT_EQ(window_->CurrentPage(), 0);
}

// In this order every press changes both the page and the skin to that page's index.
TEST_F(WindowTest, OnWaylandPagesSwitchOnAPress) {
  for (int page : {1, 4, 0, 3}) {
    Press(Controls().navigation[static_cast<size_t>(page)]);
    EXPECT_EQ(window_->CurrentPage(), page);
    EXPECT_EQ(window_->Skin(), page);
  }
}

// The close is pressed 200 ms into the event loop; the run must exit with code 0, and ExitClock
// must report under one second since its stamp.
TEST_F(WindowTest, OnWaylandCloseEndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ExitClock::PressLater(200, [this] { Press(Controls().close); });
        ExecAndEnd();
      },
      testing::ExitedWithCode(0), "");
  EXPECT_LT(ExitClock::SinceStamp(), 1s);
}

}  // namespace
}  // namespace qirvo
