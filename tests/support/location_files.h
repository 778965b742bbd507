// SPDX-License-Identifier: MIT
// Small location files in each format we read, written by the tests themselves: no third-party
// data in the repository, and every structure a reader must follow (record boundaries,
// redirects, GBK strings, both address families) made on purpose.
#pragma once

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qirvo::test {

using Bytes16 = std::array<uint8_t, 16>;

// An address as 16 bytes, IPv4 in its mapped form.
inline Bytes16 Key(const std::string& text) {
  Bytes16 key{};
  if (text.find(':') == std::string::npos) {
    key[10] = key[11] = 0xff;
    ::inet_pton(AF_INET, text.c_str(), key.data() + 12);
  } else {
    ::inet_pton(AF_INET6, text.c_str(), key.data());
  }
  return key;
}

inline void PutLittle(std::string& out, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}
inline void PutBig(std::string& out, uint64_t value, size_t width) {
  for (size_t i = width; i-- > 0;) out += static_cast<char>((value >> (8 * i)) & 0xff);
}
inline void SetLittle(std::string& out, size_t at, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}
inline uint64_t Number(const Bytes16& key, size_t from, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | key[from + i];
  return value;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// IPDB: networks as "address/prefix" (IPv4 prefixes count within IPv4) and their records of
// tab-separated fields.
struct IpdbNetwork {
  std::string network;
  std::string record;
};
inline std::string MakeIpdb(const std::vector<IpdbNetwork>& networks,
                            const std::vector<std::string>& fields, unsigned ipVersion = 3,
                            const std::string& languages = R"({"CN":0})") {
  std::vector<std::array<int64_t, 2>> nodes(1, {-1, -1});  // -1 empty; <= -2 record
  std::string data(2, '\0');                               // offset 0 means "empty"
  for (const IpdbNetwork& n : networks) {
    const size_t slash = n.network.find('/');
    const std::string address = n.network.substr(0, slash);
    const bool v4 = address.find(':') == std::string::npos;
    const int bits = std::stoi(n.network.substr(slash + 1)) + (v4 ? 96 : 0);
    const Bytes16 key = Key(address);
    size_t node = 0;
    for (int i = 0; i < bits - 1; ++i) {
      const int bit = (key[static_cast<size_t>(i / 8)] >> (7 - i % 8)) & 1;
      if (nodes[node][static_cast<size_t>(bit)] < 0) {
        nodes[node][static_cast<size_t>(bit)] = static_cast<int64_t>(nodes.size());
        nodes.push_back({-1, -1});
      }
      node = static_cast<size_t>(nodes[node][static_cast<size_t>(bit)]);
    }
    const int last = (key[static_cast<size_t>((bits - 1) / 8)] >> (7 - (bits - 1) % 8)) & 1;
    nodes[node][static_cast<size_t>(last)] = -2 - static_cast<int64_t>(data.size());
    PutBig(data, n.record.size(), 2);
    data += n.record;
  }
  const uint64_t count = nodes.size();
  std::string tree;
  for (const auto& children : nodes)
    for (int64_t child : children)
      PutBig(tree,
             child >= 0    ? static_cast<uint64_t>(child)
             : child == -1 ? count
                           : count + static_cast<uint64_t>(-2 - child),
             4);
  const nlohmann::ordered_json meta = {{"build", 1700000000},
                                       {"ip_version", ipVersion},
                                       {"languages", nlohmann::json::parse(languages)},
                                       {"node_count", count},
                                       {"total_size", tree.size() + data.size()},
                                       {"fields", fields}};
  const std::string metaText = meta.dump();
  std::string out;
  PutBig(out, metaText.size(), 4);
  return out + metaText + tree + data;
}

// ip2region xdb: segments inside one /16 each (as the maker splits them).
struct XdbSegment {
  std::string start, end, region;
};
inline std::string MakeXdb(const std::vector<XdbSegment>& segments, unsigned version,
                           unsigned ipVersion) {
  const size_t keyBytes = ipVersion == 4 ? 4 : 16;
  const size_t segmentSize = 2 * keyBytes + 6;
  std::string out(256 + 256 * 256 * 8, '\0');
  std::map<std::string, size_t> regions;
  for (const XdbSegment& s : segments)
    if (regions.emplace(s.region, out.size()).second) out += s.region;
  const size_t first = out.size();
  std::map<size_t, std::pair<size_t, size_t>> vector;  // row -> first, one past last
  for (const XdbSegment& s : segments) {
    const Bytes16 start = Key(s.start), end = Key(s.end);
    const size_t from = keyBytes == 4 ? 12 : 0;
    const size_t row = size_t{start[from]} * 256 + start[from + 1];
    auto [entry, added] = vector.try_emplace(row, out.size(), 0);
    entry->second.second = out.size() + segmentSize;
    for (const Bytes16* edge : {&start, &end}) {
      if (keyBytes == 4)
        PutLittle(out, Number(*edge, 12, 4), 4);
      else
        out.append(reinterpret_cast<const char*>(edge->data()), 16);
    }
    PutLittle(out, s.region.size(), 2);
    PutLittle(out, regions[s.region], 4);
  }
  for (const auto& [row, span] : vector) {
    SetLittle(out, 256 + row * 8, span.first, 4);
    SetLittle(out, 256 + row * 8 + 4, span.second, 4);
  }
  SetLittle(out, 0, version, 2);
  SetLittle(out, 2, 1, 2);
  SetLittle(out, 4, 1700000000, 4);
  SetLittle(out, 8, first, 4);
  SetLittle(out, 12, out.size() - segmentSize, 4);
  if (version >= 3) {
    SetLittle(out, 16, ipVersion, 2);
    SetLittle(out, 18, 4, 2);
  }
  return out;
}

// qqwry.dat and the ZX IPv6 file: ranges with their two strings (GBK for qqwry, UTF-8 for
// ZX), each record written in one of the three ways the format knows.
enum class WryStyle { kInline, kCountryElsewhere, kBothElsewhere };
struct WryRange {
  std::string start, end;  // the ZX file keys its ranges by the first 64 bits
  std::string country, area;
  WryStyle style = WryStyle::kInline;
};

// Appends the records, then the index of range starts (a qqwry file's 4-byte keys, the ZX
// file's 8-byte ones), each pointing at its record; returns where the index starts.
inline size_t AppendWryRecordsAndIndex(std::string& out, const std::vector<WryRange>& ranges,
                                       bool zx) {
  std::vector<size_t> records;
  const size_t pointer = 3;
  std::map<std::string, size_t> strings;  // kept once, as the format intends
  auto stored = [&](const std::string& s) {
    auto [it, added] = strings.try_emplace(s, out.size());
    if (added) out += s + '\0';
    return it->second;
  };
  for (const WryRange& r : ranges) {
    const size_t country = stored(r.country);
    const size_t area = stored(r.area);
    size_t pair = 0;
    if (r.style == WryStyle::kBothElsewhere) {  // a country written inline, an area redirected
      pair = out.size();
      out += r.country + '\0';
      out += '\x02';
      PutLittle(out, area, pointer);
    }
    records.push_back(out.size());
    if (!zx) PutLittle(out, Number(Key(r.end), 12, 4), 4);
    if (r.style == WryStyle::kInline) {
      out += r.country + '\0' + r.area + '\0';
    } else if (r.style == WryStyle::kCountryElsewhere) {
      out += '\x02';
      PutLittle(out, country, pointer);
      out += r.area + '\0';
    } else {
      out += '\x01';
      PutLittle(out, pair, pointer);
    }
  }
  const size_t first = out.size();
  for (size_t i = 0; i < ranges.size(); ++i) {
    const Bytes16 start = Key(ranges[i].start);
    if (zx)
      PutLittle(out, Number(start, 0, 8), 8);
    else
      PutLittle(out, Number(start, 12, 4), 4);
    PutLittle(out, records[i], pointer);
  }
  return first;
}

inline std::string MakeQqwry(const std::vector<WryRange>& ranges) {
  std::string out(8, '\0');
  SetLittle(out, 0, AppendWryRecordsAndIndex(out, ranges, false), 4);
  SetLittle(out, 4, out.size() - 7, 4);
  return out;
}

// `edition`, when given, is written as the publisher does ("20210511"), pointed at from the
// header.
inline std::string MakeZxIpv6(const std::vector<WryRange>& ranges,
                              const std::string& edition = "") {
  std::string out = "IPDB";
  PutLittle(out, 2, 2);
  out += '\x03';  // pointer bytes
  out += '\x08';  // key bytes
  out.append(16, '\0');
  if (!edition.empty()) {
    out.append(8, '\0');
    PutLittle(out, out.size() + 8, 8);
    out += edition;
  }
  PutLittle(out, 2, 1);  // two strings a record
  const size_t first = AppendWryRecordsAndIndex(out, ranges, true);
  SetLittle(out, 8, ranges.size(), 8);
  SetLittle(out, 16, first, 8);
  return out;
}

}  // namespace qirvo::test
