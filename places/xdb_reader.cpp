// SPDX-License-Identifier: MIT
#include "places/xdb_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "places/byte_order.h"
#include "places/database_error.h"

namespace qirvo {
namespace {

// Segments begin after the 256-byte header and the vector index: 256 + 65536 × 8 = 524544 bytes
// into the file.
constexpr size_t kHeaderSize = 256;
constexpr size_t kVectorRows = size_t{256} * 256;
constexpr size_t kVectorEntry = 8;
constexpr size_t kSegmentsFrom = kHeaderSize + kVectorRows * kVectorEntry;

struct Header {
  unsigned version = 0;
  unsigned policy = 0;
  std::time_t created = 0;
  uint64_t first = 0;  // the first segment
  uint64_t last = 0;   // the last segment (not past it)
  unsigned ipVersion = 4;
};

Header ReadHeader(std::span<const uint8_t> bytes) {
  Header h;
  h.version = static_cast<unsigned>(LittleEndian(bytes, 0, 2));
  h.policy = static_cast<unsigned>(LittleEndian(bytes, 2, 2));
  h.created = static_cast<std::time_t>(LittleEndian(bytes, 4, 4));
  h.first = LittleEndian(bytes, 8, 4);
  h.last = LittleEndian(bytes, 12, 4);
  if (h.version >= 3) h.ipVersion = static_cast<unsigned>(LittleEndian(bytes, 16, 2));
  return h;
}

std::string_view Text(std::span<const uint8_t> bytes, uint64_t at, uint64_t length) {
  return {reinterpret_cast<const char*>(bytes.data() + at), length};
}

class XdbReader final : public PlaceReader {
 public:
  explicit XdbReader(MappedFile file);
  std::optional<Place> Find(const Address& address) const override;
  const PlaceDataInfo& Info() const override { return info_; }
  const std::string& Path() const override { return file_.Path(); }

 private:
  [[noreturn]] void Damaged(const std::string& why) const {
    throw DatabaseError(file_.Path() + ": damaged ip2region xdb file: " + why);
  }
  void CheckVectorIndex() const;
  void CheckSegments();
  // An address as two numbers that order as the addresses do.
  using Key = std::pair<uint64_t, uint64_t>;
  static Key Next(const Key& key);  // the address after
  // One edge of the segment at `at`: 0 its start, 1 its end.
  Key Edge(uint64_t at, int edge) const;
  // <0, 0, >0 as the key is below, inside or above the segment at `at`.
  int Compare(const Key& key, uint64_t at) const;

  MappedFile file_;
  std::span<const uint8_t> bytes_;
  Header header_;
  size_t keyBytes_ = 4;
  size_t segmentSize_ = 14;
  PlaceDataInfo info_;
  XdbLayout layout_ = XdbLayout::kCodeLast;
};

// bytes_ is taken from file_ after the move, which works only because file_ is declared before
// bytes_; the views that Find returns point into this mapping.
XdbReader::XdbReader(MappedFile file) : file_(std::move(file)), bytes_(file_.Bytes()) {
  header_ = ReadHeader(bytes_);
  if (header_.version != 2 && header_.version != 3)
    Damaged("structure version " + std::to_string(header_.version) + " is not known");
  // Only version 3 carries a pointer width, at offset 18; version 2 keeps the default IPv4 from
  // ReadHeader.
  if (header_.version == 3 && LittleEndian(bytes_, 18, 2) != 4)
    Damaged("pointers of other than 4 bytes");
  if (header_.ipVersion != 4 && header_.ipVersion != 6) Damaged("the IP version is not 4 or 6");
  keyBytes_ = header_.ipVersion == 4 ? 4 : 16;
  // A segment is start key, end key, a 2-byte string length and a 4-byte string offset: 4+4+6 = 14
  // bytes for IPv4, 16+16+6 = 38 for IPv6.
  segmentSize_ = 2 * keyBytes_ + 6;
  // The last segment must be a whole number of segments past the first and must fit entirely in
  // the file, so every segment between them can be read unchecked.
  if (header_.first < kSegmentsFrom || header_.first > header_.last ||
      (header_.last - header_.first) % segmentSize_ != 0 ||
      !Inside(bytes_, header_.last, segmentSize_))
    Damaged("the segment index lies outside the file");
  info_ = {"ip2region xdb " + std::to_string(header_.version),
           header_.created,
           0,
           header_.ipVersion == 4,
           header_.ipVersion == 6,
           {"国家", "省份", "城市", "ISP"},
           {"zh-CN"},
           "",
           "",
           "",
           ""};
  // CheckSegments counts networks into info_ and sets layout_, so it must run after info_ is
  // assigned; once both checks pass, Find reads offsets without bounds checks.
  CheckVectorIndex();
  CheckSegments();
}

// Each of the 65536 rows holds two 4-byte offsets, start and end, for the addresses whose first
// two bytes give the row; a row of two zeros has no segments.
void XdbReader::CheckVectorIndex() const {
  for (size_t row = 0; row < kVectorRows; ++row) {
    const uint64_t start = LittleEndian(bytes_, kHeaderSize + row * kVectorEntry, 4);
    const uint64_t end = LittleEndian(bytes_, kHeaderSize + row * kVectorEntry + 4, 4);
    if (start == 0 && end == 0) continue;
    // The maker writes the end one segment past the block's last; the start is a segment.
    if (start < header_.first || start > header_.last || start > end ||
        end > header_.last + segmentSize_ || (start - header_.first) % segmentSize_ != 0 ||
        (end - header_.first) % segmentSize_ != 0)
      Damaged("a vector index entry points outside the segment index");
  }
}

// Sorted, not overlapping, each region string inside the file; the strings' layout is
// decided from them all.
void XdbReader::CheckSegments() {
  Key previousEnd;
  // The maximum value stands for "no region yet"; the first segment is counted by its position
  // instead.
  uint64_t previousRegion = UINT64_MAX;
  // The layout is told from a few thousand strings spread over the file: enough to outvote
  // the odd record, and the same cost whatever the file's size.
  const uint64_t stride =
      std::max<uint64_t>(1, (header_.last - header_.first) / segmentSize_ / 4096);
  std::vector<std::string_view> regions;
  for (uint64_t at = header_.first; at <= header_.last; at += segmentSize_) {
    const Key start = Edge(at, 0);
    const Key end = Edge(at, 1);
    if (start > end) Damaged("a segment ends before it starts");
    // The strict comparison rejects both overlap and two segments sharing an edge address.
    if (at > header_.first && !(previousEnd < start)) Damaged("the segments are not in order");
    const uint64_t length = LittleEndian(bytes_, at + 2 * keyBytes_, 2);
    const uint64_t region = LittleEndian(bytes_, at + 2 * keyBytes_ + 2, 4);
    if (!Inside(bytes_, region, length)) Damaged("a region string lies outside the file");
    if ((at - header_.first) / segmentSize_ % stride == 0)
      regions.push_back(Text(bytes_, region, length));
    // The maker cuts a network at every /16 (IPv4) boundary: its pieces count once.
    if (at == header_.first || region != previousRegion || Next(previousEnd) != start)
      ++info_.networks;
    // Pieces count as one network only when they carry the same region offset and the next starts
    // exactly one address after the previous end.
    previousEnd = end;
    previousRegion = region;
  }
  // One layout is chosen for the whole file, and every later Find uses it.
  layout_ = XdbLayoutOf(regions);
}

// Carries into the high half when the low half is at its maximum: {0, UINT64_MAX} gives {1, 0}.
// IPv4 keys never reach the carry.
XdbReader::Key XdbReader::Next(const Key& key) {
  return key.second == UINT64_MAX ? Key{key.first + 1, 0} : Key{key.first, key.second + 1};
}

// IPv4 keys are stored as little-endian numbers, IPv6 keys in network order.
XdbReader::Key XdbReader::Edge(uint64_t at, int edge) const {
  const uint64_t from = at + static_cast<uint64_t>(edge) * keyBytes_;
  // An IPv4 key lives in the low half with a zero high half, so pair ordering serves both families
  // alike.
  if (keyBytes_ == 4) return {0, LittleEndian(bytes_, from, 4)};
  // Reading each 8-byte half big-endian makes numeric order equal address order.
  return {BigEndian(bytes_, from, 8), BigEndian(bytes_, from + 8, 8)};
}

// Both edges are inclusive: a key equal to the start or the end is inside.
int XdbReader::Compare(const Key& key, uint64_t at) const {
  if (key < Edge(at, 0)) return -1;
  if (Edge(at, 1) < key) return 1;
  return 0;
}

std::optional<Place> XdbReader::Find(const Address& address) const {
  // A file answers only addresses of its own family.
  if ((address.family == 4) != (keyBytes_ == 4)) return std::nullopt;
  const std::span<const uint8_t> raw(address.bytes.s6_addr, 16);
  // The key is read big-endian from the address bytes, giving the same numbers Edge reads from the
  // file. IPv4 addresses sit in bytes 12 to 15.
  const Key key = keyBytes_ == 4 ? Key{0, BigEndian(raw, 12, 4)}
                                 : Key{BigEndian(raw, 0, 8), BigEndian(raw, 8, 8)};
  const size_t first = keyBytes_ == 4 ? 12 : 0;
  // The row is the first two bytes of the address: 192.168.x.x gives 192 × 256 + 168 = 49320.
  const size_t row = size_t{raw[first]} * 256 + raw[first + 1];
  const uint64_t start = LittleEndian(bytes_, kHeaderSize + row * kVectorEntry, 4);
  const uint64_t end = LittleEndian(bytes_, kHeaderSize + row * kVectorEntry + 4, 4);
  if (start == 0 && end == 0) return std::nullopt;
  // Signed, so high can fall to -1 and end the loop.
  int64_t low = 0;
  // The vector check lets end be one segment past the block, so the probe at index high may be the
  // next block's first segment. Since segments are sorted, this is harmless. Taking the min with
  // header_.last keeps that probe inside the segment index.
  int64_t high = static_cast<int64_t>((std::min(end, header_.last) - start) / segmentSize_);
  while (low <= high) {
    const int64_t middle = (low + high) / 2;
    const uint64_t at = start + static_cast<uint64_t>(middle) * segmentSize_;
    const int order = Compare(key, at);
    if (order < 0) {
      high = middle - 1;
    } else if (order > 0) {
      low = middle + 1;
    } else {
      const uint64_t length = LittleEndian(bytes_, at + 2 * keyBytes_, 2);
      const uint64_t region = LittleEndian(bytes_, at + 2 * keyBytes_ + 2, 4);
      // An empty region string is treated as no answer.
      if (length == 0) return std::nullopt;
      return XdbRegionToPlace(Text(bytes_, region, length), layout_);
    }
  }
  return std::nullopt;
}

// "0" becomes an empty view; any other value is kept as it is.
std::string_view Known(std::string_view part) { return part == "0" ? std::string_view() : part; }

bool IsCode(std::string_view s) {
  return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z';
}

// A region string's fields, up to six, and how many there are.
std::pair<std::array<std::string_view, 6>, size_t> Fields(std::string_view region) {
  // Fields past the sixth are dropped, and slots never filled stay empty views.
  std::array<std::string_view, 6> parts{};
  size_t count = 0;
  for (size_t start = 0; count < parts.size();) {
    const size_t bar = region.find('|', start);
    // With no bar left, substr takes the rest. "中国|0|广东|深圳|电信" gives 5 fields, and an empty string
    // gives one empty field.
    parts[count++] = region.substr(start, bar == std::string_view::npos ? bar : bar - start);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return {parts, count};
}

}  // namespace

// A non-throwing sniff: there must be room for the header and the vector index, and the header
// values must be plausible. Segment fit is checked only when the file is opened.
bool LooksLikeXdb(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSegmentsFrom) return false;
  const Header h = ReadHeader(bytes);
  return (h.version == 2 || h.version == 3) && (h.policy == 1 || h.policy == 2) &&
         h.first >= kSegmentsFrom && h.first <= h.last && h.last < bytes.size();
}

std::unique_ptr<PlaceReader> OpenXdb(MappedFile file) {
  return std::make_unique<XdbReader>(std::move(file));
}

Place XdbRegionToPlace(std::string_view region, XdbLayout layout) {
  const auto [parts, count] = Fields(region);
  Place place;
  place.country = Known(parts[0]);
  // Only a five-field string in the older layout skips the area. Every other string reads fields 1
  // to 3, and fields absent from a short string come out empty.
  if (count == 5 && layout == XdbLayout::kAreaSecond) {  // 国家|区域|省份|城市|ISP
    place.region = Known(parts[2]);
    place.city = Known(parts[3]);
    place.isp = Known(parts[4]);
    return place;
  }
  place.region = Known(parts[1]);
  place.city = Known(parts[2]);
  place.isp = Known(parts[3]);
  // The last field becomes a code only when it is two ASCII capitals.
  if (IsCode(parts[4])) place.countryCode = parts[4];
  return place;
}

// The older layout's area is all but always "0" where a province follows, and its last field
// an ISP; the current layout's last field is a country code.
XdbLayout XdbLayoutOf(const std::vector<std::string_view>& regions) {
  size_t older = 0, current = 0;
  for (std::string_view region : regions) {
    const auto [parts, count] = Fields(region);
    // Only five-field strings vote. "中国|0|广东省|深圳市|电信" adds 2 to older, and "中国|广东省|深圳市|电信|CN" adds
    // 2 to current.
    if (count != 5) continue;
    if (parts[1] == "0" && parts[2] != "0") ++older;
    if (!IsCode(parts[4]) && parts[4] != "0") ++older;
    if (IsCode(parts[4])) ++current;
    if (parts[1] != "0") ++current;
  }
  // A tie, including an empty sample, picks kCodeLast.
  return older > current ? XdbLayout::kAreaSecond : XdbLayout::kCodeLast;
}

}  // namespace qirvo
