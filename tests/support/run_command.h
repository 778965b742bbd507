// SPDX-License-Identifier: MIT
// Runs a shell command line, as a user would in a terminal, for tests of whole programs.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace qirvo::test {

// The command's exit status (-1 when it did not exit) and what it wrote to stdout.
inline std::pair<int, std::string> RunCommand(const std::string& commandLine) {
  FILE* pipe = ::popen(commandLine.c_str(), "r");
  if (!pipe) return {-1, {}};
  std::string printed;
  char buf[256];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) printed.append(buf, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed};
}

}  // namespace qirvo::test
