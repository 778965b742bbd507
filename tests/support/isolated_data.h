// SPDX-License-Identifier: MIT
// The tests' view of installed location files: none, whatever the user running them has
// imported into ~/.local/share/qirvo or /var/lib/qirvo, and the tests' own IP location
// database instead of the system's, so that every answer a test expects comes from files
// the tests write themselves.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace qirvo::test {

inline void IsolateInstalledData() {
  const std::string nowhere = "/nonexistent/qirvo-tests-" + std::to_string(::getpid());
  ::setenv("XDG_DATA_HOME", nowhere.c_str(), 1);
  ::setenv("QIRVO_SYSTEM_DATA", (nowhere + "/system").c_str(), 1);
  ::setenv("QIRVO_LOCATION_DB", QIRVO_TEST_LOCATION_DB, 1);
}

// Before any test runs, in every test program that links this.
inline const bool kIsolated = (IsolateInstalledData(), true);

}  // namespace qirvo::test
