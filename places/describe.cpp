// SPDX-License-Identifier: MIT
#include "places/describe.h"

namespace qirvo {
namespace {

struct FlagWord {
  std::string_view name;
  std::string_view chinese;
};
constexpr FlagWord kFlagWords[] = {
    {"anonymous-proxy", "匿名代理"},
    {"satellite-provider", "卫星网络"},
    {"anycast", "任播"},
    {"drop", "恶意网络"},
};

// A flag name without a Chinese word is returned unchanged.
std::string_view ChineseFlag(std::string_view name) {
  for (const FlagWord& f : kFlagWords)
    if (f.name == name) return f.chinese;
  return name;
}

}  // namespace

std::string Describe(const Location& location) {
  switch (location.kind) {
    // The kind is checked first, so private, loopback and reserved addresses get their words
    // whatever the data holds.
    case AddressKind::kPrivate:
      return "局域网地址";
    case AddressKind::kLoopback:
      return "本机地址";
    case AddressKind::kReserved:
      return "保留地址";
    case AddressKind::kPublic:
      break;
  }
  if (!location.Known()) return "未知地址";
  std::string line;
  // Empty parts are skipped, and the rest are joined by single spaces.
  auto add = [&line](std::string_view part) {
    if (part.empty()) return;
    if (!line.empty()) line += ' ';
    line += part;
  };
  add(location.countryName);
  // Repeated levels print once: a municipality whose city equals its region gives "中国 北京", not "中国
  // 北京 北京".
  if (location.region != location.countryName) add(location.region);
  if (location.city != location.region) add(location.city);
  add(location.district);
  add(location.isp);
  if (location.asNumber != 0) add("AS" + std::to_string(location.asNumber));
  // The AS name stands in for the ISP only when the ISP is empty.
  if (location.isp.empty()) add(location.asName);
  for (std::string_view flag : location.flags) add(ChineseFlag(flag));
  return line;
}

std::string_view NotAnAddressMessage() { return "错误,不是有效的IP地址！"; }
std::string_view UnknownAddressMessage() { return "错误,离线数据中没有该地址！"; }
std::string_view DamagedDataMessage() { return "错误,离线数据已损坏！"; }

}  // namespace qirvo
