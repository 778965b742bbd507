// SPDX-License-Identifier: MIT
// qirvo-services [--port N]: plays every outside service on 127.0.0.1 until stopped.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/services_emulator.h"

namespace {

constexpr const char* kUsage =
    "usage: qirvo-services [--port N]\n"
    "Plays every outside service of Qirvo (IP location, QQ fortune, QQ login limit, the\n"
    "product's site) on 127.0.0.1, prints its base address and serves until stopped.\n"
    "  --port N   listen on port N (1-65535) instead of a free one\n"
    "  --help     show this text\n";

}  // namespace

// Parses the arguments, then serves until SIGINT or SIGTERM arrives. A port of 0 means the
// emulator picks a free one.
int main(int argc, char** argv) {
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // A "--port" given as the last argument has no value, so it falls to the else branch and is
    // reported as an unknown argument.
    if (a == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long p = std::strtol(argv[++i], &end, 10);
      // strtol must use up the whole value. "80x" stops at 'x' and is refused. An empty value
      // leaves p at 0, and p < 1 refuses it.
      if (*end != '\0' || p < 1 || p > 65535) {
        std::fprintf(stderr, "qirvo-services: --port needs a number from 1 to 65535\n");
        return 2;
      }
      port = static_cast<int>(p);
    } else {
      std::fprintf(stderr, "qirvo-services: unknown argument '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  // Stop signals are taken by sigwait below, not by a handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // The signals are blocked before the emulator's server thread exists, so that thread inherits
  // the mask. A stop signal then stays pending for sigwait instead of ending the process.
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  QCoreApplication app(argc, argv);  // for the pictures carried as resources
  qirvo::ServicesEmulator emulator(port);
  // Base is empty only when binding failed.
  if (emulator.Base().empty()) {
    std::fprintf(stderr, "qirvo-services: port %d is in use\n", port);
    return 1;
  }
  std::printf("%s\n", emulator.Base().c_str());
  // Flushed at once, so a parent reading through a pipe gets the address before the program blocks
  // in sigwait.
  std::fflush(stdout);
  int signal = 0;
  // Returning runs the emulator's destructor, which stops the server and joins its thread.
  sigwait(&stop, &signal);
  return 0;
}
