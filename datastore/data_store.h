// SPDX-License-Identifier: MIT
// Where location files live, and the one door they come in by: checked, written whole or
// not at all, with a note of where they came from.
#pragma once

#include <cstddef>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "places/locator.h"

namespace qirvo {

// The user's folder ($XDG_DATA_HOME/qirvo, else ~/.local/share/qirvo), then the system's
// (/var/lib/qirvo, where imports made as root go).
std::vector<std::string> DataFolders();
// The folder an import writes to: the system's for root, else the user's.
std::string ImportFolder();

// The location files in the data folders, in the order they are consulted: the user's
// before the system's, by name within a folder. Notes and unfinished imports are skipped.
std::vector<std::string> InstalledDatabases();

// What an import recorded beside a file.
struct SourceNote {
  std::string origin;  // a path or a URL
  std::string sha256;
  std::time_t imported = 0;
  std::string licence;
};
// nullopt when there is no note, or (saying why in `problem`, when given) when the note is not
// a regular file of JSON with members of the right types: a bad note must not stop the file
// beside it from being read.
std::optional<SourceNote> ReadSourceNote(const std::string& databasePath,
                                         std::string* problem = nullptr);

// `file` with what its note says of its licence and origin, when it has one; a note that
// cannot be used is a warning of the file's.
PlaceFile WithNote(PlaceFile file);
// The installed files, as InstalledDatabases() lists them, each with its note: what the
// locator is handed when the user names no file.
std::vector<PlaceFile> InstalledPlaceFiles();

struct ImportResult {
  std::string path;  // where the file now is
  std::string format;
};

// A file coming in as `name` in `folder`: written piece by piece to a hidden temporary file
// there (memory stays small whatever its size), hashed as it comes, refused past `maxBytes`;
// the temporary file goes unless Install put it in place.
class IncomingFile {
 public:
  IncomingFile(const std::string& name, const std::string& folder, size_t maxBytes);
  ~IncomingFile();
  IncomingFile(const IncomingFile&) = delete;
  IncomingFile& operator=(const IncomingFile&) = delete;

  // Throws DatabaseError past the size limit or when the disk refuses the write.
  void Append(const char* bytes, size_t size);
  std::string Sha256() const;  // of what has come so far, lower-case hex

  // Syncs the file, checks it whole as a location file (and, given, that its format starts
  // with `format`), then renames it into place with a note of its origin, hash, import time
  // and licence. Throws DatabaseError naming `origin`, leaving what was there untouched.
  ImportResult Install(const std::string& origin, std::string_view format = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// How a written file and its folder are flushed to the disk: fsync(2), or for a test a call
// that records what was flushed. Returns the call it replaces.
using SyncCall = int (*)(int fd);
SyncCall UseSyncCall(SyncCall call);

}  // namespace qirvo
