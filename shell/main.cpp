// SPDX-License-Identifier: MIT
#include "shell/application.h"

// Startup, running and the exit code all come from RunQirvoFromCommandLine.
int main(int argc, char** argv) { return qirvo::RunQirvoFromCommandLine(argc, argv); }
