// SPDX-License-Identifier: MIT
// A batch as a stream: lines read one at a time, answered up to N at once, printed in input
// order as soon as each and all before it are done; memory bounded by the number in flight
// and the longest line kept, whatever the size of the input.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qirvo {

// The next piece of the input: empty at its end, nullopt when it could not be read.
using ReadInput = std::function<std::optional<std::string>()>;

// No name or address comes near this; a longer line is answered with a message, not kept.
inline constexpr size_t kLongestLine = size_t{64} << 10;

// All of a batch's lines at once: LF or CR LF ended, a last line without an ending counts,
// an empty line is the empty input.
std::vector<std::string> SplitLines(const std::string& input);

struct BatchLine {
  std::string input;  // LF or CR LF taken off; for a line too long, its first bytes
  bool tooLong = false;
};

class LineReader {
 public:
  explicit LineReader(ReadInput read) : read_(std::move(read)) {}
  // The next line, a last one without an ending included; nullopt at the end of the input
  // or when it could not be read.
  std::optional<BatchLine> Next();
  // The errno of a failed read; 0 when the input was read to its end.
  int Error() const { return error_; }

 private:
  std::optional<BatchLine> Take(size_t end, size_t skip);

  ReadInput read_;
  std::string buffer_;
  size_t scanned_ = 0;     // no line break before this
  bool skipping_ = false;  // inside a line too long: dropping it up to its end
  std::string head_;       // that line's first bytes
  bool ended_ = false;
  int error_ = 0;
};

// Runs `answer` on every item `next` gives until it gives nullopt, on up to `jobs` threads,
// and hands each item and its answer to `print`, in order, on one thread. At most 4 x `jobs`
// items are held at once. Once `stop` says so, no item is begun any more, and nothing after
// the first item left unanswered is printed: the output stays a prefix of the input's.
template <typename In, typename Out>
class OrderedRun {
 public:
  using Next = std::function<std::optional<In>()>;
  using Answer = std::function<Out(const In&)>;
  using Print = std::function<void(const In&, const Out&)>;
  using Stop = std::function<bool()>;

  OrderedRun(int jobs, Answer answer, Print print, Stop stop = {})
      : jobs_(jobs),
        answer_(std::move(answer)),
        print_(std::move(print)),
        stop_(stop ? std::move(stop) : [] { return false; }) {}

  void Run(const Next& next) {
    if (jobs_ <= 1) {
      while (std::optional<In> item = next()) {
        if (stop_()) return;
        print_(*item, answer_(*item));
      }
      return;
    }
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<size_t>(jobs_) + 1);
    for (int t = 0; t < jobs_; ++t) threads.emplace_back([this] { Work(); });
    threads.emplace_back([this] { PrintInOrder(); });
    while (Take(next)) {
    }
  }

 private:
  struct Slot {
    In item;
    std::optional<Out> result;
    bool skipped = false;  // not begun: the run was stopped first
  };

  // Waits for room, then takes the next item; false at the end of the items.
  bool Take(const Next& next) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return held_.size() < 4 * static_cast<size_t>(jobs_); });
    }
    std::optional<In> item = next();  // may wait for the input: outside the lock
    std::lock_guard lock(mutex_);
    changed_.notify_all();
    if (!item) {
      ended_ = true;
      return false;
    }
    held_.push_back({std::move(*item), std::nullopt});
    waiting_.push_back(first_ + held_.size() - 1);
    return true;
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !waiting_.empty() || ended_; });
      if (waiting_.empty()) return;
      const size_t i = waiting_.front();
      waiting_.pop_front();
      if (stop_()) {
        held_[i - first_].skipped = true;
        changed_.notify_all();
        continue;
      }
      const In item = held_[i - first_].item;
      lock.unlock();
      Out result = answer_(item);
      lock.lock();
      // An answer cut short by the stop (an abandoned fetch) is no answer.
      if (stop_())
        held_[i - first_].skipped = true;
      else
        held_[i - first_].result = std::move(result);
      changed_.notify_all();
    }
  }

  void PrintInOrder() {
    std::unique_lock lock(mutex_);
    bool printing = true;  // until the first item that was skipped
    for (;;) {
      changed_.wait(lock, [&] {
        return (!held_.empty() && (held_.front().result || held_.front().skipped)) ||
               (ended_ && held_.empty());
      });
      if (held_.empty()) return;
      Slot slot = std::move(held_.front());
      held_.pop_front();
      ++first_;
      changed_.notify_all();
      printing = printing && !slot.skipped;
      if (!printing) continue;
      lock.unlock();
      print_(slot.item, *slot.result);
      lock.lock();
    }
  }

  const int jobs_;
  const Answer answer_;
  const Print print_;
  const Stop stop_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Slot> held_;       // from the first not yet printed
  size_t first_ = 0;            // the index of held_.front()
  std::deque<size_t> waiting_;  // indices not yet taken by a worker
  bool ended_ = false;
};

template <typename In, typename Out>
void RunInOrder(const std::function<std::optional<In>()>& next, int jobs,
                const std::function<Out(const In&)>& answer,
                const std::function<void(const In&, const Out&)>& print,
                const std::function<bool()>& stop = {}) {
  OrderedRun<In, Out>(jobs, answer, print, stop).Run(next);
}

}  // namespace qirvo
