// SPDX-License-Identifier: MIT
// qirvo-query's batch reader and JSON writer on any standard input: no crash, one JSON
// object per input line, each of which parses and carries its line back.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/query_cli.h"
#include "core/charset.h"
#include "tests/support/input_of.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the command; the rest is standard input. Nothing listens on port
  // 1, so every lookup that goes to the network ends at once with its message.
  static const char* const commands[] = {"fortune", "freeze", "ip", "domain"};
  const std::string command = commands[data[0] % 4];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::ostringstream out, err;
  const int code = qirvo::RunQueryCli(
      {"--json", "--jobs", "2", "--services", "http://127.0.0.1:1", command, "-"},
      qirvo::test::InputOf(input), out, err);
  if (code != 0 && code != 1) std::abort();

  const std::vector<std::string> lines = qirvo::SplitLines(input);
  std::istringstream printed(out.str());
  size_t n = 0;
  for (std::string line; std::getline(printed, line); ++n) {
    const nlohmann::json object = nlohmann::json::parse(line);  // throws, and fails, if not JSON
    if (n >= lines.size() || object.at("command") != command) std::abort();
    // The input comes back as given, or with U+FFFD for what is not UTF-8.
    const bool utf8 = !qirvo::ConvertCharset(lines[n], "UTF-8", "UTF-16LE").empty();
    if (utf8 && object.at("input") != lines[n]) std::abort();
  }
  if (n != lines.size()) std::abort();
  return 0;
}
