// SPDX-License-Identifier: MIT
#include "offline/annotator.h"

#include <cctype>

#include "offline/address_scanner.h"

namespace qirvo {
namespace {

// A line this long without a break is cut at a space rather than held whole.
constexpr size_t kLongestHeld = 1 << 16;
// Each distinct address is described once; a stream that never repeats one starts afresh
// now and then rather than growing without end.
constexpr size_t kMostNotes = 1 << 20;

bool JoinsWord(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ':';
}

}  // namespace

const std::string& Annotator::Note(std::string_view address) {
  auto found = notes_.find(std::string(address));
  if (found != notes_.end()) return found->second;
  if (notes_.size() >= kMostNotes) notes_.clear();
  return notes_.emplace(std::string(address), " [" + describe_(address) + "]").first->second;
}

void Annotator::Annotate(std::string_view text, std::string& out) {
  size_t copied = 0;
  for (const Span& span : FindAddresses(text, joined_)) {
    const size_t end = span.start + span.size;
    out.append(text.substr(copied, end - copied));
    out.append(Note(text.substr(span.start, span.size)));
    copied = end;
  }
  out.append(text.substr(copied));
  if (!text.empty()) joined_ = JoinsWord(text.back());
}

void Annotator::Feed(std::string_view chunk, std::string& out) {
  const size_t before = pending_.size();
  pending_.append(chunk);
  const size_t newline = chunk.rfind('\n');  // the text before holds none
  size_t cut = newline == std::string_view::npos ? std::string::npos : before + newline;
  if (cut == std::string::npos && pending_.size() >= kLongestHeld) {
    cut = pending_.find_last_of(" \t\r");
    if (cut == std::string::npos) cut = pending_.size() - 1;  // one endless word: no address
  }
  if (cut == std::string::npos) return;
  Annotate(std::string_view(pending_).substr(0, cut + 1), out);
  pending_.erase(0, cut + 1);
}

void Annotator::Finish(std::string& out) {
  Annotate(pending_, out);
  pending_.clear();
  joined_ = false;
}

}  // namespace qirvo
