// SPDX-License-Identifier: MIT
// Runs lookups one after another, in the order they were asked for, away from the window.
#pragma once

#include <functional>
#include <memory>

namespace qirvo {

class LookupWorker {
 public:
  LookupWorker();
  // Drops the jobs not yet started. A job under way ends on its own thread; nobody waits
  // for it, so a stalled fetch never holds up the window's end.
  ~LookupWorker();
  LookupWorker(const LookupWorker&) = delete;
  LookupWorker& operator=(const LookupWorker&) = delete;

  void Post(std::function<void()> job);

  struct Queue;

 private:
  std::shared_ptr<Queue> queue_;
};

}  // namespace qirvo
