// SPDX-License-Identifier: MIT
// Bringing location files in: a file the user has (import), or an openly licensed data set
// we know where to find (install).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "datastore/data_store.h"

namespace qirvo {

struct DataSet {
  std::string_view name;
  std::string_view url;
  std::string_view file;  // its name in the data folder
};
const std::vector<DataSet>& KnownDataSets();

// Checks the file and copies it into ImportFolder() under its own name, with its note.
ImportResult ImportFile(const std::string& path);

struct InstallOptions {
  std::string from;    // a mirror's URL for the file; empty: the data set's own
  std::string sha256;  // empty: not pinned
  size_t maxBytes = size_t{512} << 20;
  std::ostream* progress = nullptr;  // a terminal to draw a progress bar on
};

// Downloads a known data set over HTTP(S), checks it, and installs it as ImportFile does.
// Throws DatabaseError, leaving the installed file as it was.
ImportResult InstallDataSet(const std::string& name, const InstallOptions& options);

}  // namespace qirvo
