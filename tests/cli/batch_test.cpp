// SPDX-License-Identifier: MIT
// The batch as a stream: lines cut from pieces of any size, and answers run side by side but
// printed in order, with a bounded number held.
#include "cli/batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>

namespace qirvo {
namespace {

using testing::ElementsAreArray;

// The lines of `text` fed in pieces of `piece` bytes; a too-long line shows as "<long>".
std::vector<std::string> Lines(const std::string& text, size_t piece) {
  size_t at = 0;
  LineReader reader([&]() -> std::optional<std::string> {
    const std::string next = text.substr(at, piece);
    at += next.size();
    return next;
  });
  std::vector<std::string> lines;
  while (const std::optional<BatchLine> line = reader.Next())
    lines.push_back(line->tooLong ? "<long>" : line->input);
  return lines;
}

TEST(LineReader, CutsLinesAlikeFromPiecesOfAnySize) {
  const std::string longest(kLongestLine, 'x');
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"\n\n", {"", ""}},
      {"", {}},
      {"a\r\r\n", {"a\r"}},
      {longest + "\n" + longest + "y\nz\n", {longest, "<long>", "z"}},
      {"a\n" + std::string(3 * kLongestLine, 'y'), {"a", "<long>"}},
  };
  for (const auto& c : cases)
    for (size_t piece : {size_t{1}, size_t{7}, size_t{65536}, c.text.size() + 1})
      EXPECT_THAT(Lines(c.text, piece), ElementsAreArray(c.lines)) << "pieces of " << piece;
}

TEST(LineReader, SaysWhyTheInputCouldNotBeRead) {
  int calls = 0;
  LineReader reader([&]() -> std::optional<std::string> {
    if (calls++ == 0) return std::string("a\nb");
    errno = EIO;
    return std::nullopt;
  });
  EXPECT_EQ(reader.Next()->input, "a");
  EXPECT_EQ(reader.Next()->input, "b");  // what was read before the error still counts
  EXPECT_FALSE(reader.Next());
  EXPECT_EQ(reader.Error(), EIO);
}

TEST(RunInOrder, PrintsInInputOrderRunsJobsSideBySideAndHoldsFew) {
  for (int jobs : {1, 4}) {
    int given = 0;
    std::vector<int> printed;
    std::atomic<int> running = 0, mostRunning = 0;
    int mostHeld = 0;
    std::atomic<int> printedCount = 0;  // the printer's own thread counts, the reader reads
    const std::function<std::optional<int>()> next = [&]() -> std::optional<int> {
      if (given == 64) return std::nullopt;
      mostHeld = std::max(mostHeld, given - printedCount.load());
      return given++;
    };
    const std::function<int(const int&)> answer = [&](const int& i) {
      const int now = ++running;
      for (int seen = mostRunning; now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 == 0 ? 20 : 2));
      --running;
      return i * 10;
    };
    const std::function<void(const int&, const int&)> print = [&](const int& i, const int& a) {
      EXPECT_EQ(a, i * 10);
      printed.push_back(i);
      ++printedCount;
    };
    RunInOrder(next, jobs, answer, print);
    std::vector<int> expected(64);
    for (int i = 0; i < 64; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(printed, expected) << jobs << " jobs";
    EXPECT_EQ(mostRunning, jobs) << "--jobs " << jobs << " is how many run at once";
    EXPECT_LE(mostHeld, 4 * jobs) << "a bounded number held, whatever the input's size";
  }
}

}  // namespace
}  // namespace qirvo
