// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <cerrno>

namespace qirvo {
namespace {

// What a line too long keeps of itself, for the answer to name it by.
constexpr size_t kHeadKept = 64;

}  // namespace

// Returns the bytes before `end` and erases them along with `skip` separator bytes. A line over
// kLongestLine, or one already dropped while skipping, comes back as only its first 64 bytes with
// tooLong set. A trailing CR is cut so that CR LF input works.
std::optional<BatchLine> LineReader::Take(size_t end, size_t skip) {
  BatchLine line;
  if (skipping_ || end > kLongestLine) {
    line.input = skipping_ ? head_ : buffer_.substr(0, kHeadKept);
    line.tooLong = true;
  } else {
    line.input = buffer_.substr(0, end);
    if (!line.input.empty() && line.input.back() == '\r') line.input.pop_back();
  }
  buffer_.erase(0, end + skip);
  scanned_ = 0;
  skipping_ = false;
  return line;
}

// The newline search starts at scanned_, so bytes are never searched twice. A buffer over
// kLongestLine with no newline is cleared and only its head kept, which bounds memory. read_
// returning nullopt records errno, or EIO, and ends input. An empty piece ends input too.
std::optional<BatchLine> LineReader::Next() {
  for (;;) {
    const size_t newline = buffer_.find('\n', scanned_);
    if (newline != std::string::npos) return Take(newline, 1);
    if (buffer_.size() > kLongestLine) {  // drop what is held, remember the line's start
      if (!skipping_) head_ = buffer_.substr(0, kHeadKept);
      skipping_ = true;
      buffer_.clear();
    }
    scanned_ = buffer_.size();
    if (ended_) {
      // At the end of input, leftover bytes become a last line without a newline. An empty buffer
      // means no more lines.
      if (buffer_.empty() && !skipping_) return std::nullopt;
      return Take(buffer_.size(), 0);
    }
    const std::optional<std::string> piece = read_();
    if (!piece) {
      error_ = errno != 0 ? errno : EIO;
      ended_ = true;
    } else if (piece->empty()) {
      ended_ = true;
    } else {
      buffer_ += *piece;
    }
  }
}

// Splits on LF and drops one trailing CR per line. A final LF adds no empty line, and empty input
// gives none: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> SplitLines(const std::string& input) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string line = input.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace qirvo
