// SPDX-License-Identifier: MIT
// qirvo-demo: the window wired to an in-process emulator of its outside services.
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/network_module.h"
#include "tools/services_emulator.h"

int main(int argc, char** argv) {
  // Run from the build tree, beside none of the window's files.
  qirvo::UseNetworkModuleAt(QIRVO_NETWORK_MODULE);
  static qirvo::ServicesEmulator emulator;
  qirvo::RunQirvo(argc, argv, qirvo::Services::At(emulator.Base()),
                  [](qirvo::MainWindow& window) { window.StartFeed(); });
}
