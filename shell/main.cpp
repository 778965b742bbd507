// SPDX-License-Identifier: MIT
#include "core/services.h"
#include "shell/application.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
  qirvo::RunQirvo(argc, argv, qirvo::Services::Production(),
                  [](qirvo::MainWindow& window) { window.StartFeed(); });
}
