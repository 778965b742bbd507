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
// items are held at once.
template <typename In, typename Out>
void RunInOrder(const std::function<std::optional<In>()>& next, int jobs,
                const std::function<Out(const In&)>& answer,
                const std::function<void(const In&, const Out&)>& print) {
  if (jobs <= 1) {
    while (std::optional<In> item = next()) print(*item, answer(*item));
    return;
  }
  struct Slot {
    In item;
    std::optional<Out> result;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Slot> held;       // from the first not yet printed
  size_t first = 0;            // the index of held.front()
  std::deque<size_t> waiting;  // indices not yet taken by a worker
  bool ended = false;
  const size_t most = 4 * static_cast<size_t>(jobs);
  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return !waiting.empty() || ended; });
      if (waiting.empty()) return;
      const size_t i = waiting.front();
      waiting.pop_front();
      const In item = held[i - first].item;
      lock.unlock();
      Out result = answer(item);
      lock.lock();
      held[i - first].result = std::move(result);
      changed.notify_all();
    }
  };
  auto printAll = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(
          lock, [&] { return (!held.empty() && held.front().result) || (ended && held.empty()); });
      if (held.empty()) return;
      Slot slot = std::move(held.front());
      held.pop_front();
      ++first;
      changed.notify_all();
      lock.unlock();
      print(slot.item, *slot.result);
      lock.lock();
    }
  };
  std::vector<std::jthread> threads;
  for (int t = 0; t < jobs; ++t) threads.emplace_back(work);
  threads.emplace_back(printAll);
  for (size_t count = 0;; ++count) {
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return held.size() < most; });
    }
    std::optional<In> item = next();  // may wait for the input: outside the lock
    std::lock_guard lock(mutex);
    if (!item) {
      ended = true;
      changed.notify_all();
      break;
    }
    held.push_back({std::move(*item), std::nullopt});
    waiting.push_back(count);
    changed.notify_all();
  }
}

}  // namespace qirvo
