// SPDX-License-Identifier: MIT
#include "addresses/annotator.h"

#include <algorithm>
#include <cctype>

#include "addresses/address_scanner.h"

namespace qirvo {
namespace {

// A line this long without a break is written up to its last character that no address can
// hold, rather than held whole.
constexpr size_t kLongestHeld = 1 << 16;
// Each distinct address is described once; a stream that never repeats one starts afresh
// now and then rather than growing without end.
constexpr size_t kMostNotes = 1 << 20;

bool JoinsWord(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ':';
}

// A dotted quad followed by "-1", "+dfsg" or "~rc1" is a package version: a cut right after
// its "-", "+" or "~" would hide what follows and make it an address.
bool StartsVersionMark(std::string_view text, size_t i) {
  const char c = text[i];
  return (c == '-' || c == '+' || c == '~') && i > 0 && JoinsWord(text[i - 1]);
}

}  // namespace

const std::string& Annotator::Note(std::string_view address) {
  std::string key(address);
  if (const auto found = notes_.find(key); found != notes_.end()) return found->second;
  if (notes_.size() >= kMostNotes) notes_.clear();
  return notes_.emplace(std::move(key), " [" + describe_(address) + "]").first->second;
}

void Annotator::Annotate(std::string_view text, std::string& out) {
  const std::string masked = gbk_ ? MaskGbkTrailBytes(text) : std::string();
  const std::string_view seen = gbk_ ? std::string_view(masked) : text;
  size_t copied = 0;
  for (const Span& span : FindAddresses(seen, joined_, false, inLongRun_)) {
    const size_t end = span.start + span.size;
    out.append(text.substr(copied, end - copied));
    out.append(Note(text.substr(span.start, span.size)));
    copied = end;
  }
  out.append(text.substr(copied));
  if (seen.empty()) return;
  joined_ = JoinsWord(seen.back());
  inLongRun_ = inLongRun_ && std::all_of(seen.begin(), seen.end(), IsAddressCharacter);
}

void Annotator::Feed(std::string_view chunk, std::string& out) {
  // Whole lines go out straight from the chunk; only an unfinished line is held.
  if (const size_t newline = chunk.rfind('\n'); newline != std::string_view::npos) {
    const std::string_view lines = chunk.substr(0, newline + 1);
    if (pending_.empty()) {
      Annotate(lines, out);
    } else {
      pending_.append(lines);
      Annotate(pending_, out);
      pending_.clear();
    }
    chunk.remove_prefix(newline + 1);
  }
  pending_.append(chunk);
  if (pending_.size() < kLongestHeld) return;
  // An address is made of word characters only, so none straddles a cut after a character
  // that is not one (nor its version mark). In a stretch of word characters alone, a cut
  // after a letter that no address holds (beyond f, or "_") starts a run exactly where the
  // whole text would. A stretch of address characters alone is part of a run too long to
  // hold any address: it goes out whole, and so does the rest of its run.
  // Read by GBK characters, a cut falls after a whole one: never between its two bytes.
  const std::string masked = gbk_ ? MaskGbkTrailBytes(pending_) : std::string();
  const std::string_view seen = gbk_ ? std::string_view(masked) : std::string_view(pending_);
  size_t cut = std::string_view::npos;
  for (size_t i = seen.size(); i-- > 0 && cut == std::string_view::npos;)
    if (!JoinsWord(seen[i]) && !StartsVersionMark(seen, i) &&
        (!gbk_ || static_cast<unsigned char>(seen[i]) <= 0x80))
      cut = i;
  for (size_t i = seen.size(); i-- > 0 && cut == std::string_view::npos;)
    if (!IsAddressCharacter(seen[i])) cut = i;
  const bool longRun = cut == std::string_view::npos;
  if (longRun) cut = pending_.size() - 1;
  Annotate(std::string_view(pending_).substr(0, cut + 1), out);
  if (longRun) inLongRun_ = true;
  pending_.erase(0, cut + 1);
}

void Annotator::Finish(std::string& out) {
  Annotate(pending_, out);
  pending_.clear();
  joined_ = false;
  inLongRun_ = false;
}

}  // namespace qirvo
