// SPDX-License-Identifier: MIT
// The benchmarks' location data: 500 k distinct /24 networks spread over the IPv4 space, the
// same every run, and the xdb file they make.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/location_files.h"

namespace qirvo::bench {

inline std::string Dotted(uint32_t a) {
  return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
         std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

inline std::vector<uint32_t> Networks() {
  std::mt19937 random(7);
  std::set<uint32_t> networks;
  while (networks.size() < 500'000) networks.insert((random() % 0xDF000000u + 0x01000000u) & ~255u);
  return {networks.begin(), networks.end()};
}

// A place for the i-th network: a few thousand strings shared among them all.
inline std::string PlaceOf(size_t i, char separator) {
  const std::string s(1, separator);
  return "中国" + s + "省份" + std::to_string(i % 34) + s + "城市" + std::to_string(i % 3000) + s +
         "运营商" + std::to_string(i % 7);
}

inline std::string CityXdb() {
  const std::vector<uint32_t> networks = Networks();
  std::vector<test::XdbSegment> all;
  for (size_t i = 0; i < networks.size(); ++i)
    all.push_back({Dotted(networks[i]), Dotted(networks[i] + 255), PlaceOf(i, '|') + "|CN"});
  return test::MakeXdb(all, 3, 4);
}

}  // namespace qirvo::bench
