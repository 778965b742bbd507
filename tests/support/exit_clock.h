// SPDX-License-Identifier: MIT
// For death tests that must end soon after some moment in the child process: the child
// stamps the moment on the system's monotonic clock, the parent reads the stamp once the
// child has ended. Parent and child agree on the file through the parent's process id.
#pragma once

#include <unistd.h>

#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace qirvo::test {

class ExitClock {
 public:
  using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC: the same in every process

  // In the child: the moment from which the end is timed.
  static void Stamp() {
    std::ofstream(PathFor(::getppid())) << Clock::now().time_since_epoch().count();
  }

  // In the child: anything that runs at a normal exit (a library's clean-up that waits
  // for a stalled thread, say) takes this long, so an exit that runs it is seen as late.
  static void MakeNormalExitSlow() {
    std::atexit([] { ::usleep(2'000'000); });
  }

  // In the child: after `delayMs` of the event loop, stamps the moment and runs `press`.
  static void PressLater(int delayMs, std::function<void()> press) {
    MakeNormalExitSlow();
    QTimer::singleShot(delayMs, [press = std::move(press)] {
      Stamp();
      press();
    });
  }

  // In the parent, after the child has ended: how long after the stamp that was.
  static Clock::duration SinceStamp() {
    const std::string path = PathFor(::getpid());
    Clock::rep stamp = 0;
    std::ifstream(path) >> stamp;
    std::filesystem::remove(path);
    if (stamp == 0) return Clock::duration::max();  // the child never got there
    return Clock::now().time_since_epoch() - Clock::duration(stamp);
  }

 private:
  static std::string PathFor(pid_t parent) {
    return (std::filesystem::temp_directory_path() / ("qirvo-exit-clock-" + std::to_string(parent)))
        .string();
  }
};

}  // namespace qirvo::test
