// SPDX-License-Identifier: MIT
#include <iostream>

#include "tools/query_cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return qirvo::RunQueryCli(std::vector<std::string>(argv + 1, argv + argc),
                            qirvo::ReadStandardInput, std::cout, std::cerr);
}
