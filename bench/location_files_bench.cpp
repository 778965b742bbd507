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

// A hostile qqwry.dat: 20,000 index entries, each pointing one byte further into a single
// string of 6 MB. Checking it must cost about what reading the file does, not 20,000 searches
// to the string's end (seconds).
std::string OneLongStringQqwry() {
  constexpr size_t kEntries = 20'000;
  std::string out(8, '\0');
  const size_t text = out.size();
  out.append(size_t{6} << 20, 'A');
  out.append(2, '\0');
  const size_t first = out.size();
  for (size_t i = 0; i < kEntries; ++i) {
    PutLittle(out, i << 8, 4);
    PutLittle(out, text + i, 3);
  }
  SetLittle(out, 0, first, 4);
  SetLittle(out, 4, out.size() - 7, 4);
  return out;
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
  } else if (format == "qqwry-one-string") {
    WriteFile(it->second, OneLongStringQqwry());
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
BENCHMARK_CAPTURE(BM_Open, qqwry_one_string, std::string("qqwry-one-string"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, ipdb, std::string("ipdb"));
BENCHMARK_CAPTURE(BM_Find, xdb, std::string("xdb"));
BENCHMARK_CAPTURE(BM_Find, qqwry, std::string("qqwry"));

// The files go when the run ends.
struct Cleanup {
  ~Cleanup() {
    for (const char* name : {"ipdb", "xdb", "qqwry", "qqwry-one-string"})
      ::unlink(Path(name).c_str());
  }
} cleanup;

}  // namespace
