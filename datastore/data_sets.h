// SPDX-License-Identifier: MIT
// Bringing location files in: a file the user has (import), or an openly licensed data set
// we know where to find (install).
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "datastore/data_store.h"

namespace qirvo {

struct DataSet {
  std::string_view name;
  std::string_view url;
  std::string_view file;    // its name in the data folder
  std::string_view format;  // what its file must be: how that format's name starts
};
const std::vector<DataSet>& KnownDataSets();

// No data set or file we know comes near this; a larger one is refused, not copied.
inline constexpr size_t kLargestDatabase = size_t{512} << 20;

// Copies the file into ImportFolder() under its own name a piece at a time, checks it, and
// installs it with its note.
ImportResult ImportFile(const std::string& path, size_t maxBytes = kLargestDatabase);

struct InstallOptions {
  std::string from;    // a mirror's URL for the file; empty: the data set's own
  std::string sha256;  // empty: not pinned
  size_t maxBytes = kLargestDatabase;
  std::ostream* progress = nullptr;  // a terminal to draw a progress bar on
  std::function<bool()> cancelled;   // asked as the download goes; true: stop, change nothing
};

// Downloads a known data set over HTTP(S) to a temporary file beside the installed one,
// checks it (a file of the set's own format), and installs it as ImportFile does. Throws
// DatabaseError, leaving the installed file as it was.
ImportResult InstallDataSet(const std::string& name, const InstallOptions& options);

}  // namespace qirvo
