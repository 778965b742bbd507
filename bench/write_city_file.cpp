// SPDX-License-Identifier: MIT
// Writes the benchmarks' xdb file of 500 k IPv4 networks to the path given, for the row that
// sets locate with a city file beside locate without one.
#include "bench/synthetic_networks.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  qirvo::test::WriteFile(argv[1], qirvo::bench::CityXdb());
  return 0;
}
