// SPDX-License-Identifier: MIT
#include "places/wry_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "core/charset.h"
#include "places/byte_order.h"
#include "places/chinese_place.h"
#include "places/database_error.h"

namespace qirvo {
namespace {

constexpr uint8_t kRedirectBoth = 1;     // both strings are elsewhere
constexpr uint8_t kRedirectCountry = 2;  // the first string is elsewhere, the second follows
constexpr int kMaxRedirects = 4;         // real files use two; a loop must not hang a look-up

struct Layout {
  std::string_view format;
  uint64_t firstEntry = 0;
  uint64_t entries = 0;
  size_t keyBytes = 4;
  size_t pointerBytes = 3;
  size_t recordSkip = 4;  // qqwry's records start with the range's last address
  bool gbk = true;
};

// Where the strings starting at given places end, each stretch of the file searched once: a
// damaged or hostile index may point at many places inside one long string, and searching
// from each for its end would take time quadratic in the file's size.
class StringEnds {
 public:
  explicit StringEnds(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // The first NUL at or after `at`; nullopt when the file ends first.
  std::optional<uint64_t> From(uint64_t at) {
    // A place name ends within a few dozen bytes: looking that far costs no more than reading
    // the file once, and only a longer run needs remembering.
    constexpr size_t kShortString = 256;
    const size_t near = std::min<size_t>(kShortString, bytes_.size() - at);
    if (const void* nul = std::memchr(bytes_.data() + at, 0, near))
      return static_cast<uint64_t>(static_cast<const uint8_t*>(nul) - bytes_.data());
    auto next = known_.upper_bound(at);  // the first stretch searched that starts after `at`
    if (next != known_.begin() && std::prev(next)->second >= at) return Found(std::prev(next));
    const uint64_t limit = next == known_.end() ? bytes_.size() : next->first;
    const void* nul = std::memchr(bytes_.data() + at, 0, limit - at);
    uint64_t end = bytes_.size();  // no NUL: the stretch runs to the end of the file
    if (nul)
      end = static_cast<uint64_t>(static_cast<const uint8_t*>(nul) - bytes_.data());
    else if (next != known_.end())
      end = next->second, known_.erase(next);  // joins the stretch that follows
    return Found(known_.insert_or_assign(at, end).first);
  }

 private:
  std::optional<uint64_t> Found(std::map<uint64_t, uint64_t>::const_iterator stretch) const {
    if (stretch->second == bytes_.size()) return std::nullopt;
    return stretch->second;
  }

  std::span<const uint8_t> bytes_;
  std::map<uint64_t, uint64_t> known_;  // start of a stretch searched -> its NUL
};

// The two strings of a record; nullopt when a pointer or a string leaves the file.
class Strings {
 public:
  Strings(std::span<const uint8_t> bytes, size_t pointerBytes)
      : bytes_(bytes), pointerBytes_(pointerBytes) {}

  // `ends`, when given, remembers the strings' ends across calls.
  std::optional<std::pair<std::string_view, std::string_view>> Record(
      uint64_t at, StringEnds* ends = nullptr) const {
    for (int hops = 0; hops <= kMaxRedirects; ++hops) {
      if (!Inside(bytes_, at, 1)) return std::nullopt;
      if (bytes_[at] != kRedirectBoth) break;
      if (!Inside(bytes_, at + 1, pointerBytes_)) return std::nullopt;
      at = LittleEndian(bytes_, at + 1, pointerBytes_);
      if (hops == kMaxRedirects) return std::nullopt;
    }
    const auto first = String(at, ends);
    if (!first) return std::nullopt;
    const uint64_t next =
        bytes_[at] == kRedirectCountry ? at + 1 + pointerBytes_ : at + first->size() + 1;
    const auto second = String(next, ends);
    if (!second) return std::nullopt;
    return std::pair{*first, *second};
  }

 private:
  std::optional<std::string_view> String(uint64_t at, StringEnds* ends) const {
    for (int hops = 0; hops <= kMaxRedirects; ++hops) {
      if (!Inside(bytes_, at, 1)) return std::nullopt;
      const uint8_t mode = bytes_[at];
      if (mode != kRedirectBoth && mode != kRedirectCountry) return Terminated(at, ends);
      if (!Inside(bytes_, at + 1, pointerBytes_)) return std::nullopt;
      at = LittleEndian(bytes_, at + 1, pointerBytes_);
      if (at == 0) return std::string_view();  // the data's way of saying "nothing"
    }
    return std::nullopt;
  }
  std::optional<std::string_view> Terminated(uint64_t at, StringEnds* ends) const {
    uint64_t end = 0;
    if (ends) {
      const std::optional<uint64_t> nul = ends->From(at);
      if (!nul) return std::nullopt;
      end = *nul;
    } else {
      const void* nul = std::memchr(bytes_.data() + at, 0, bytes_.size() - at);
      if (!nul) return std::nullopt;
      end = static_cast<uint64_t>(static_cast<const uint8_t*>(nul) - bytes_.data());
    }
    return std::string_view(reinterpret_cast<const char*>(bytes_.data() + at), end - at);
  }

  std::span<const uint8_t> bytes_;
  size_t pointerBytes_;
};

class WryReader final : public PlaceReader {
 public:
  WryReader(MappedFile file, const Layout& layout);
  std::optional<Place> Find(const Address& address) const override;
  const PlaceDataInfo& Info() const override { return info_; }
  const std::string& Path() const override { return file_.Path(); }

 private:
  [[noreturn]] void Damaged(const std::string& why) const {
    throw DatabaseError(file_.Path() + ": damaged " + std::string(layout_.format) +
                        " file: " + why);
  }
  uint64_t EntryAt(uint64_t i) const { return layout_.firstEntry + i * entrySize_; }
  uint64_t KeyOf(uint64_t i) const { return LittleEndian(bytes_, EntryAt(i), layout_.keyBytes); }
  uint64_t RecordOf(uint64_t i) const {
    return LittleEndian(bytes_, EntryAt(i) + layout_.keyBytes, layout_.pointerBytes);
  }
  void CheckEntries() const;
  std::time_t EditionDate() const;

  MappedFile file_;
  std::span<const uint8_t> bytes_;
  Layout layout_;
  size_t entrySize_;
  Strings strings_;
  PlaceDataInfo info_;
};

WryReader::WryReader(MappedFile file, const Layout& layout)
    : file_(std::move(file)),
      bytes_(file_.Bytes()),
      layout_(layout),
      entrySize_(layout.keyBytes + layout.pointerBytes),
      strings_(bytes_, layout.pointerBytes) {
  if (layout_.entries == 0 || layout_.entries > bytes_.size() / entrySize_ ||
      !Inside(bytes_, layout_.firstEntry, layout_.entries * entrySize_))
    Damaged("the index lies outside the file");
  CheckEntries();
  const bool v4 = layout_.keyBytes == 4;
  info_ = {std::string(layout_.format),
           0,
           layout_.entries,
           v4,
           !v4,
           {"地区", "运营商"},
           {"zh-CN"},
           "",
           kCz88Attribution,
           "",
           ""};
  info_.built = EditionDate();
}

namespace {

std::time_t DateOf(int year, int month, int day) {
  if (year < 1990 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  std::tm date{};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  return ::timegm(&date);
}

}  // namespace

// qqwry.dat's publisher writes its edition into the last range's second string ("2024年3月6日
// IP数据"); the ZX file's header points at its own, "20210511".
std::time_t WryReader::EditionDate() const {
  int year = 0, month = 0, day = 0;
  if (layout_.recordSkip == 0) {
    if (!Inside(bytes_, 32, 8)) return 0;
    const uint64_t at = LittleEndian(bytes_, 32, 8);
    if (!Inside(bytes_, at, 8)) return 0;
    const std::string digits(reinterpret_cast<const char*>(bytes_.data() + at), 8);
    if (std::sscanf(digits.c_str(), "%4d%2d%2d", &year, &month, &day) != 3) return 0;
    return DateOf(year, month, day);
  }
  const auto strings = strings_.Record(RecordOf(layout_.entries - 1) + layout_.recordSkip);
  if (!strings) return 0;
  const std::string edition =
      layout_.gbk ? GbkToUtf8(strings->second) : std::string(strings->second);
  if (std::sscanf(edition.c_str(), "%d年%d月%d日", &year, &month, &day) != 3) return 0;
  return DateOf(year, month, day);
}

// Ascending starts; every record and both its strings inside the file.
void WryReader::CheckEntries() const {
  StringEnds ends(bytes_);
  for (uint64_t i = 0; i < layout_.entries; ++i) {
    if (i > 0 && KeyOf(i) < KeyOf(i - 1)) Damaged("the index is not in order");
    const uint64_t record = RecordOf(i);
    if (!Inside(bytes_, record, layout_.recordSkip) ||
        !strings_.Record(record + layout_.recordSkip, &ends))
      Damaged("a record lies outside the file");
  }
}

std::optional<Place> WryReader::Find(const Address& address) const {
  const bool v4 = address.family == 4;
  if (v4 != (layout_.keyBytes == 4)) return std::nullopt;
  const uint64_t key = v4 ? BigEndian({address.bytes.s6_addr, 16}, 12, 4)
                          : BigEndian({address.bytes.s6_addr, 16}, 0, 8);
  if (key < KeyOf(0)) return std::nullopt;
  uint64_t low = 0;  // the last entry whose start is at or below the key
  uint64_t high = layout_.entries - 1;
  while (low < high) {
    const uint64_t middle = low + (high - low + 1) / 2;
    if (KeyOf(middle) <= key)
      low = middle;
    else
      high = middle - 1;
  }
  const uint64_t record = RecordOf(low);
  if (layout_.recordSkip == 4 && key > LittleEndian(bytes_, record, 4)) return std::nullopt;
  const auto strings = strings_.Record(record + layout_.recordSkip);
  if (!strings) Damaged("a record lies outside the file");
  if (!layout_.gbk) return SplitChinesePlace(strings->first, strings->second);
  return SplitChinesePlace(GbkToUtf8(strings->first), GbkToUtf8(strings->second));
}

}  // namespace

bool LooksLikeQqwry(std::span<const uint8_t> bytes) {
  if (bytes.size() < 8 + 7) return false;
  const uint64_t first = LittleEndian(bytes, 0, 4);
  const uint64_t last = LittleEndian(bytes, 4, 4);
  return first >= 8 && first <= last && (last - first) % 7 == 0 && Inside(bytes, last, 7);
}

std::unique_ptr<PlaceReader> OpenQqwry(MappedFile file) {
  const std::span<const uint8_t> bytes = file.Bytes();
  const uint64_t first = LittleEndian(bytes, 0, 4);
  const uint64_t last = LittleEndian(bytes, 4, 4);
  return std::make_unique<WryReader>(std::move(file),
                                     Layout{"qqwry.dat", first, (last - first) / 7 + 1});
}

// "IPDB", version, pointer size, key size, entry count, first entry.
std::unique_ptr<PlaceReader> OpenZxIpv6(MappedFile file) {
  const std::span<const uint8_t> bytes = file.Bytes();
  const std::string& path = file.Path();
  if (bytes.size() < 24) throw DatabaseError(path + ": damaged ZX IPv6 file: truncated header");
  const size_t pointerBytes = bytes[6];
  const size_t keyBytes = bytes[7];
  if (pointerBytes < 2 || pointerBytes > 8 || (keyBytes != 4 && keyBytes != 8))
    throw DatabaseError(path + ": damaged ZX IPv6 file: unknown key or pointer size");
  const Layout layout{
      "ZX IPv6", LittleEndian(bytes, 16, 8), LittleEndian(bytes, 8, 8), keyBytes, pointerBytes, 0,
      false};
  return std::make_unique<WryReader>(std::move(file), layout);
}

}  // namespace qirvo
