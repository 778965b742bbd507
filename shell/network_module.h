// SPDX-License-Identifier: MIT
// The window's network stack (HTTP through libcurl, DNS through c-ares, the location files)
// lives in a module of its own, loaded on first use: the window's executable links none of
// it, so the dynamic loader does not load and relocate two dozen libraries before the first
// frame.
#pragma once

#include <memory>
#include <string>

#include "core/network.h"
#include "netmodule/module_entries.h"
#include "netmodule/offline_answers.h"

namespace qirvo {

// Where the module is: the one given to UseNetworkModuleAt, else beside the running program
// (a build tree), else where the package installs it, found from the program's own folder.
std::string NetworkModulePath();
// For programs that run from elsewhere in the build tree (tests, benchmarks). Call it before
// the module is first used.
void UseNetworkModuleAt(std::string path);

// The module at `path`, loaded once. When it cannot be had: null, `error` (if given) saying
// why, and the first time one line on stderr naming the file.
const NetworkModuleEntries* LoadNetworkModule(const std::string& path,
                                              std::string* error = nullptr);

// A Network that loads the module at `path` (NetworkModulePath() when empty) on its first
// fetch or online check, on whichever thread makes it. Without the module it is a network
// that is never online.
std::shared_ptr<Network> OpenModuleNetwork(Text probeUrl, std::string path = {});

// The IP page's answers from this machine, from the module: the system's resolver (or
// `dns`, when given) and the installed location files, whose country names are read under a
// changed message language: call it before any thread starts. Without the module, answers
// that say a query needs the network.
std::shared_ptr<const OfflineAnswers> OpenModuleOfflineAnswers(const std::string& dns);

}  // namespace qirvo
