// SPDX-License-Identifier: MIT
// main() for window tests: one QApplication for the whole program, on the X server that
// xvfb-run (or the desktop) provides.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "shell/application.h"
#include "shell/network_module.h"

namespace {

bool FeedTasksRunning() {
  const QDir tasks("/proc/self/task");
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks.filePath(task + "/comm"));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("qirvo-")) return true;
  }
  return false;
}

QStringList Tasks() { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

// Waits until no thread has come or gone for a while (a transfer's resolver thread, a
// worker ending after its window), or `limitMs` has passed.
void WaitForSteadyThreads(int limitMs) {
  QElapsedTimer waited;
  waited.start();
  QStringList last = Tasks();
  for (int steady = 0; steady < 5 && waited.elapsed() < limitMs;) {
    QThread::msleep(40);
    const QStringList now = Tasks();
    steady = now == last ? steady + 1 : 0;
    last = now;
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // listing needs no display
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "window tests need an X server: run them under xvfb-run -a\n");
    return 1;
  }
  qirvo::UseNetworkModuleAt(QIRVO_NETWORK_MODULE);
  QApplication app(argc, argv);
  qirvo::PrepareApplication();
  const int result = RUN_ALL_TESTS();
  // The feed tasks run on detached threads that end soon after their downloads; let them,
  // so the leak checker does not stop the world while threads come and go.
  QElapsedTimer waited;
  waited.start();
  while (FeedTasksRunning() && waited.elapsed() < 5000) QThread::msleep(20);
  WaitForSteadyThreads(3000);
#ifdef __SANITIZE_ADDRESS__
  // Check for leaks now, while no thread is coming or going: at exit, Qt's own threads end
  // while the checker stops the world, and its tracer has crashed on that.
  __lsan_do_leak_check();
#endif
  return result;
}
