// SPDX-License-Identifier: MIT
// qirvo's own command line, read before any window exists: --help and --version need no
// display, and a missing display is said in words rather than by Qt's abort.
#pragma once

#include <ostream>
#include <string>
#include <variant>

#include "core/services.h"

namespace qirvo {

struct WindowOptions {
  Services services = Services::Production();
  bool offline = false;
  std::string dns;  // --offline: this DNS server instead of the system's
};

// The options, or the exit code when the program has already said all (help, version, a
// usage error, no display).
std::variant<WindowOptions, int> ParseWindowArguments(int argc, char** argv, std::ostream& out,
                                                      std::ostream& err);

}  // namespace qirvo
