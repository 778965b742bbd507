// SPDX-License-Identifier: MIT
// Writes an ip2region xdb file of 500 k IPv4 networks to the path given, for the benchmark
// that sets locate with a city file beside locate without one.
#include <random>
#include <set>

#include "tests/support/location_files.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::mt19937 random(7);
  std::set<uint32_t> networks;
  while (networks.size() < 500'000) networks.insert((random() % 0xDF000000u + 0x01000000u) & ~255u);
  auto dotted = [](uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
  };
  std::vector<qirvo::test::XdbSegment> all;
  size_t i = 0;
  for (uint32_t n : networks)
    all.push_back(
        {dotted(n), dotted(n + 255),
         "中国|省份" + std::to_string(i % 34) + "|城市" + std::to_string(i++ % 3000) + "|电信|CN"});
  qirvo::test::WriteFile(argv[1], qirvo::test::MakeXdb(all, 3, 4));
  return 0;
}
