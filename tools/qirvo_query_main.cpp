// SPDX-License-Identifier: MIT
#include <cstring>
#include <iostream>

#include "tools/fd_output.h"
#include "tools/query_cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  qirvo::FdOutput output(STDOUT_FILENO);
  std::ostream out(&output);
  const int code = qirvo::RunQueryCli(std::vector<std::string>(argv + 1, argv + argc),
                                      qirvo::ReadStandardInput, out, std::cerr);
  out.flush();
  // A full disk or a closed standard output loses the answers: that is a failure of its own.
  if (output.Error() != 0) {
    std::cerr << "qirvo-query: cannot write the output: " << std::strerror(output.Error()) << '\n';
    return qirvo::kInputUnreadable;
  }
  return code;
}
