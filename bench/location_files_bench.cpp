// SPDX-License-Identifier: MIT
// The location file readers on files of real size, written here with the tests' writers:
// opening (with the whole check) and one look-up, for each format.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "addresses/address.h"
#include "bench/synthetic_networks.h"
#include "places/open_place_file.h"
#include "tests/support/location_files.h"

namespace {

using namespace qirvo::test;
using qirvo::bench::Dotted;
using qirvo::bench::Networks;
using qirvo::bench::PlaceOf;

// 江苏省南京市 and 电信, as the 纯真 file writes them.
const std::string kNanjingGbk = "\xbd\xad\xcb\xd5\xca\xa1\xc4\xcf\xbe\xa9\xca\xd0";
const std::string kTelecomGbk = "\xb5\xe7\xd0\xc5";

std::string Path(const char* name) {
  return "/tmp/qirvo-bench-" + std::to_string(::getpid()) + "-" + name;
}

const std::string& File(const std::string& format) {
  static std::map<std::string, std::string> made;
  auto [it, added] = made.try_emplace(format, Path(format.c_str()));
  if (!added) return it->second;
  const std::vector<uint32_t> networks = Networks();
  if (format == "ipdb") {
    std::vector<IpdbNetwork> all;
    for (size_t i = 0; i < networks.size(); ++i)
      all.push_back({Dotted(networks[i]) + "/24", PlaceOf(i, '\t')});
    WriteFile(it->second,
              MakeIpdb(all, {"country_name", "region_name", "city_name", "isp_domain"}));
  } else if (format == "xdb") {
    WriteFile(it->second, qirvo::bench::CityXdb());
  } else {
    std::vector<WryRange> all;
    for (size_t i = 0; i < networks.size(); ++i)
      all.push_back({Dotted(networks[i]), Dotted(networks[i] + 255), kNanjingGbk, kTelecomGbk,
                     static_cast<WryStyle>(i % 3)});
    WriteFile(it->second, MakeQqwry(all));
  }
  return it->second;
}

std::vector<qirvo::Address> RandomAddresses() {
  std::mt19937 random(11);
  std::vector<qirvo::Address> all;
  for (int i = 0; i < 1'000'000; ++i) all.push_back(*qirvo::ParseAddress(Dotted(random())));
  return all;
}

void BM_Open(benchmark::State& state, const std::string& format) {
  const std::string& path = File(format);
  for (auto _ : state) benchmark::DoNotOptimize(qirvo::OpenPlaceReader(path));
  state.counters["MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}

void BM_Find(benchmark::State& state, const std::string& format) {
  const auto reader = qirvo::OpenPlaceReader(File(format));
  static const std::vector<qirvo::Address> addresses = RandomAddresses();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reader->Find(addresses[i]));
    i = i + 1 == addresses.size() ? 0 : i + 1;
  }
}

BENCHMARK_CAPTURE(BM_Open, ipdb, std::string("ipdb"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, xdb, std::string("xdb"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, qqwry, std::string("qqwry"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, ipdb, std::string("ipdb"));
BENCHMARK_CAPTURE(BM_Find, xdb, std::string("xdb"));
BENCHMARK_CAPTURE(BM_Find, qqwry, std::string("qqwry"));

// The files go when the run ends.
struct Cleanup {
  ~Cleanup() {
    for (const char* name : {"ipdb", "xdb", "qqwry"}) ::unlink(Path(name).c_str());
  }
} cleanup;

}  // namespace
