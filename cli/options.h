// SPDX-License-Identifier: MIT
// qirvo-query's command line: the commands it knows, the options, and what is wrong with it.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lookups/lookup.h"

namespace qirvo {

using Lookup = LookupFunction*;

enum class Kind { kOnline, kResolve, kLocate, kAnnotate, kDatabase };

struct Command {
  std::string_view name;
  std::string_view argument;  // empty: the command takes no input
  std::string_view summary;
  Kind kind;
  Lookup run = nullptr;  // for the online lookups
};

inline constexpr int kDefaultJobs = 4;
inline constexpr int kMaxJobs = 32;

struct Options {
  std::optional<std::string> services;
  std::string dns;
  std::vector<std::string> placeDatabases;
  std::string from;
  std::string sha256;
  bool gbkNotes = false;
  bool json = false;
  int jobs = kDefaultJobs;
  const Command* command = nullptr;
  std::vector<std::string> inputs;  // the one input, or annotate's files
  bool batch = false;
  bool info = false;
};

// A usage error: what is wrong, for stderr.
struct Usage {
  std::string complaint;
};

// Options before or after the command; "--" ends them. Throws Usage.
Options Parse(const std::vector<std::string>& args);

void PrintUsage(std::ostream& os);

}  // namespace qirvo
