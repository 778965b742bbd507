// SPDX-License-Identifier: MIT
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include "cli/fd_output.h"
#include "cli/interrupt.h"
#include "cli/query_cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  qirvo::StopReadingOnInterrupt();
  qirvo::FdOutput output(STDOUT_FILENO);
  std::ostream out(&output);
  const int code = qirvo::RunQueryCli(std::vector<std::string>(argv + 1, argv + argc),
                                      qirvo::ReadStandardInput, out, std::cerr);
  out.flush();
  // A reader that left wants no more, and no word about it, even where SIGPIPE is ignored.
  if (output.Error() == EPIPE) return 128 + SIGPIPE;
  // A full disk or a closed standard output loses the answers: that is a failure of its own.
  if (output.Error() != 0) {
    std::cerr << "qirvo-query: cannot write the output: " << std::strerror(output.Error()) << '\n';
    return qirvo::kInputUnreadable;
  }
  // Ctrl+C ended the input: the shell's convention for a run cut short by SIGINT.
  return qirvo::Interrupted() ? 128 + SIGINT : code;
}
