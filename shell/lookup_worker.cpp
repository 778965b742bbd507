// SPDX-License-Identifier: MIT
#include "shell/lookup_worker.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qirvo {

// Shared by the worker and its thread, so the thread can outlive the worker.
struct LookupWorker::Queue {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
};

namespace {

// The stop flag is checked before the queue, so a stopping worker ends even if jobs remain. Each
// job runs outside the lock, so Post never waits for a running job.
void Run(const std::shared_ptr<LookupWorker::Queue>& q) {
  pthread_setname_np(pthread_self(), "qirvo-lookups");
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(q->mutex);
      q->wake.wait(lock, [&] { return q->stopping || !q->jobs.empty(); });
      if (q->stopping) return;
      job = std::move(q->jobs.front());
      q->jobs.pop_front();
    }
    job();
  }
}

}  // namespace

// The thread holds its own reference to the queue. After the worker is destroyed, the detached
// thread can still safely reach the mutex and the flag.
LookupWorker::LookupWorker() : queue_(std::make_shared<Queue>()) {
  std::thread(Run, queue_).detach();
}

LookupWorker::~LookupWorker() {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stopping = true;
    queue_->jobs.clear();
  }
  // A single notify is enough because exactly one thread ever waits on this queue.
  queue_->wake.notify_one();
}

void LookupWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->jobs.push_back(std::move(job));
  }
  queue_->wake.notify_one();
}

}  // namespace qirvo
