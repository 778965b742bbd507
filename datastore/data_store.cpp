// SPDX-License-Identifier: MIT
#include "datastore/data_store.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "places/database_error.h"
#include "places/open_place_file.h"

namespace qirvo {
namespace {

namespace fs = std::filesystem;

// The default system folder, which SystemFolder() returns unless QIRVO_SYSTEM_DATA holds an
// absolute path.
constexpr const char* kSystemFolder = "/var/lib/qirvo";
// A note sits beside its database under the database's name plus this suffix, and IsDatabaseName
// rejects such names so a note is never listed as a database.
constexpr std::string_view kNoteSuffix = ".source.json";
constexpr std::string_view kPartSuffix = ".part";

// Every flush in this file goes through this pointer, so UseSyncCall can put a recording call in
// place of fsync; it is process-wide state with no lock around it.
SyncCall syncCall = ::fsync;

// Only an absolute XDG_DATA_HOME is used and a relative or empty one falls back to HOME; with HOME
// unset the result is "/.local/share/qirvo".
std::string UserFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data) + "/qirvo";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/qirvo";
}

// What binds the user of each kind of data.
std::string LicenceOf(const PlaceDataInfo& info) {
  // Matched first by exact attribution, then by format prefix; anything else gets an empty
  // licence, which is still written into the note.
  if (info.attribution == std::string_view(kCz88Attribution))
    return "纯真网络 (CZ88.NET) data, used under the terms its publisher gave this user";
  if (info.format.starts_with("ip2region"))
    return "Apache-2.0 (ip2region, https://github.com/lionsoul2014/ip2region)";
  return "";
}

// For example "a.db" passes, while ".a.db.42.part" and "a.db.source.json" are both rejected.
bool IsDatabaseName(const std::string& name) {
  return !name.empty() && name[0] != '.' && !name.ends_with(kNoteSuffix) &&
         !name.ends_with(kPartSuffix);
}

// Writes all `size` bytes to `fd`; 0, or the errno of why not (ENOSPC for a write that
// stopped short).
int WriteAll(int fd, const char* bytes, size_t size) {
  // Loops because write may accept fewer bytes than asked; after EINTR the same range is tried
  // again.
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns zero would make the loop spin forever, so it is reported as ENOSPC.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Writes all of `data` to a new file at `path` and flushes it to the disk.
void WriteWhole(const std::string& path, const std::string& data) {
  // O_EXCL makes the open fail on an existing file instead of overwriting it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw DatabaseError(path + ": " + std::strerror(errno));
  int failed = WriteAll(fd, data.data(), data.size());
  // The sync runs only after a complete write, and its errno is kept before close can change it.
  if (!failed && syncCall(fd) != 0) failed = errno;
  ::close(fd);
  // On failure the partial file is removed, so no half-written file is left behind for a later
  // rename.
  if (failed) {
    ::unlink(path.c_str());
    throw DatabaseError(path + ": " + std::strerror(failed));
  }
}

// Puts a whole, synced `part` in the place of `path` as one step: a reader sees the old file
// or the new, never part of one.
void MoveIntoPlace(const std::string& part, const std::string& path) {
  // Both paths are in the same folder here, so rename replaces any existing target in one step.
  if (std::rename(part.c_str(), path.c_str()) == 0) return;
  // errno is saved first because unlink could overwrite it.
  const int saved = errno;
  ::unlink(part.c_str());
  throw DatabaseError(path + ": " + std::strerror(saved));
}

// A file's name while it is written: hidden, and skipped by InstalledDatabases().
std::string PartName(const std::string& folder, const std::string& name) {
  // Example: folder "/d", name "x.db" and pid 42 give "/d/.x.db.42.part"; the leading dot and the
  // suffix each make IsDatabaseName reject it.
  return folder + "/." + name + "." + std::to_string(::getpid()) + std::string(kPartSuffix);
}

// Flushes the folder's entries so that the renames last; a failure to open the folder or to sync
// it is ignored.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    syncCall(fd);
    ::close(fd);
  }
}

}  // namespace

// QIRVO_SYSTEM_DATA moves the system's folder, for a relocated install and for tests that
// run as root.
std::string SystemFolder() {
  // Only an absolute path is accepted, so an empty or relative value keeps the default.
  const char* moved = std::getenv("QIRVO_SYSTEM_DATA");
  return moved && *moved == '/' ? moved : kSystemFolder;
}

// The order matters: InstalledDatabases lists the user folder's files first.
std::vector<std::string> DataFolders() { return {UserFolder(), SystemFolder()}; }

// An effective uid of 0 imports into the system folder.
std::string ImportFolder() { return ::geteuid() == 0 ? SystemFolder() : UserFolder(); }

std::vector<std::string> InstalledDatabases() {
  std::vector<std::string> all;
  for (const std::string& folder : DataFolders()) {
    std::vector<std::string> here;
    // The error_code overloads keep a missing or unreadable folder from throwing; such a folder
    // simply adds nothing.
    std::error_code error;
    // The entry's is_regular_file follows symlinks, so a link to a regular file is listed too.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
      if (IsDatabaseName(entry.path().filename()) && entry.is_regular_file(error))
        here.push_back(entry.path());
    // Sorting happens within each folder only, so user files still come before system ones.
    std::sort(here.begin(), here.end());
    all.insert(all.end(), here.begin(), here.end());
  }
  return all;
}

namespace {

// A member of the note that must be a string, if it is there at all.
bool TakeText(const nlohmann::json& note, const char* name, std::string& into, std::string& why) {
  const auto member = note.find(name);
  // A missing or null member leaves `into` as it was and counts as success.
  if (member == note.end() || member->is_null()) return true;
  // The comma operator sets `why` and returns false in one statement.
  if (!member->is_string()) return why = std::string("\"") + name + "\" is not a string", false;
  into = member->get<std::string>();
  return true;
}

std::optional<SourceNote> ParseSourceNote(const std::string& path, std::string& why) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;  // no note: nothing to say
  // A FIFO would never end and a folder cannot be read: only a regular file is opened.
  if (!S_ISREG(status.st_mode)) return why = "not a regular file", std::nullopt;
  std::ifstream in(path);
  // With exceptions turned off, bad JSON or an unreadable stream gives a discarded value, which
  // is_object rejects, so a malformed note never throws.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) return why = "not a JSON object", std::nullopt;
  SourceNote note;
  // The first member of the wrong type stops the parse, and its message is the one reported.
  if (!TakeText(json, "origin", note.origin, why) || !TakeText(json, "sha256", note.sha256, why) ||
      !TakeText(json, "licence", note.licence, why))
    return std::nullopt;
  if (const auto imported = json.find("imported"); imported != json.end()) {
    // Only an integer is accepted, so a float or a string here rejects the whole note.
    if (!imported->is_number_integer()) return why = "\"imported\" is not a time", std::nullopt;
    note.imported = imported->get<std::time_t>();
  }
  return note;
}

}  // namespace

std::optional<SourceNote> ReadSourceNote(const std::string& databasePath, std::string* problem) {
  const std::string path = databasePath + std::string(kNoteSuffix);
  std::string why;
  std::optional<SourceNote> note = ParseSourceNote(path, why);
  // A missing note leaves `why` empty and is therefore silent; only a note that was found and
  // refused is reported.
  if (!why.empty() && problem) *problem = path + " ignored: " + why;
  return note;
}

PlaceFile WithNote(PlaceFile file) {
  // noteProblem is filled even when the note is refused, while licence and origin change only when
  // a valid note is found.
  if (std::optional<SourceNote> note = ReadSourceNote(file.path, &file.noteProblem)) {
    file.licence = std::move(note->licence);
    file.origin = std::move(note->origin);
  }
  return file;
}

std::vector<PlaceFile> InstalledPlaceFiles() {
  std::vector<PlaceFile> all;
  for (std::string& path : InstalledDatabases()) {
    PlaceFile file = WithNote(std::move(path));
    // Set for every entry, since each path came from one of the data folders.
    file.installed = true;
    all.push_back(std::move(file));
  }
  return all;
}

// State of one import: the part file's path and open descriptor, the running size checked against
// maxBytes, the running hash, and whether Install renamed the file into place.
struct IncomingFile::Impl {
  std::string name;
  std::string folder;
  std::string part;
  size_t maxBytes = 0;
  size_t size = 0;
  int fd = -1;
  sha256_ctx hash{};
  bool installed = false;

  // Error messages begin with the part file's path.
  [[noreturn]] void Fail(const std::string& why) const { throw DatabaseError(part + ": " + why); }
  void Close() {
    // exchange sets fd to -1 before close, so a second Close does nothing.
    if (fd >= 0) ::close(std::exchange(fd, -1));
  }
};

IncomingFile::IncomingFile(const std::string& name, const std::string& folder, size_t maxBytes)
    : impl_(std::make_unique<Impl>()) {
  // A slash would put the file outside `folder`, and a name that IsDatabaseName rejects would stay
  // hidden from InstalledDatabases once installed.
  if (!IsDatabaseName(name) || name.find('/') != std::string::npos)
    throw DatabaseError(name + ": not a name a location file can have");
  std::error_code error;
  // Missing parent folders are created, and a folder that already exists is not an error.
  fs::create_directories(folder, error);
  if (error) throw DatabaseError(folder + ": " + error.message());
  impl_->name = name;
  impl_->folder = folder;
  impl_->part = PartName(folder, name);
  impl_->maxBytes = maxBytes;
  sha256_init(&impl_->hash);
  // Opened with O_EXCL, like WriteWhole, so a leftover part file with this process's name makes
  // construction throw.
  impl_->fd = ::open(impl_->part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (impl_->fd < 0) impl_->Fail(std::strerror(errno));
}

IncomingFile::~IncomingFile() {
  impl_->Close();
  // Any import not renamed into place loses its part file here, whether it failed its check or was
  // abandoned partway.
  if (!impl_->installed) ::unlink(impl_->part.c_str());
}

void IncomingFile::Append(const char* bytes, size_t size) {
  // Written as a subtraction, which cannot underflow because size never exceeds maxBytes. Example:
  // with maxBytes 10 and size 8, a 3-byte append fails because 3 > 2.
  if (size > impl_->maxBytes - impl_->size)
    throw DatabaseError("larger than " + std::to_string(impl_->maxBytes >> 20) + " MiB");
  // Hashing the bytes as they arrive means Sha256 never has to read the file again.
  sha256_update(&impl_->hash, size, reinterpret_cast<const uint8_t*>(bytes));
  impl_->size += size;
  if (const int failed = WriteAll(impl_->fd, bytes, size)) impl_->Fail(std::strerror(failed));
}

std::string IncomingFile::Sha256() const {
  // Digesting a copy leaves the running context as it was, so Sha256 can be called partway and
  // Append can still continue afterwards.
  sha256_ctx copy = impl_->hash;
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&copy, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // High nibble first, so the byte 0xa5 becomes "a5"; the 32-byte digest gives 64 characters.
  for (uint8_t byte : digest) hex += {kHex[byte >> 4], kHex[byte & 15]};
  return hex;
}

ImportResult IncomingFile::Install(const std::string& origin, std::string_view format) {
  Impl& in = *impl_;
  // The file is synced and closed before the check, so the reader sees the whole file and it is on
  // disk before any rename.
  if (syncCall(in.fd) != 0) in.Fail(std::strerror(errno));
  in.Close();
  // Checked as a file of its own before it takes the place of anything.
  PlaceDataInfo info;
  try {
    // The part file is opened as a database on its own; a DatabaseError here leaves the
    // destination untouched, and the destructor removes the part file.
    info = OpenPlaceReader(in.part)->Info();
  } catch (const DatabaseError& e) {
    std::string why = e.what();
    // Puts `origin` in place of the temporary path at the start of the message, so the user sees
    // the source they named.
    if (why.starts_with(in.part)) why.replace(0, in.part.size(), origin);
    throw DatabaseError(why);
  }
  // An empty `format` matches every format, since every string starts with the empty string.
  if (!info.format.starts_with(format))
    throw DatabaseError(origin + ": holds " + info.format + " data, not the " +
                        std::string(format) + " file asked for");
  const std::string path = in.folder + "/" + in.name;
  MoveIntoPlace(in.part, path);
  // Set immediately after the rename, so the destructor leaves the installed file alone even if
  // writing the note throws.
  in.installed = true;
  // ordered_json keeps these keys in this order in the written note.
  const nlohmann::ordered_json json = {{"origin", origin},
                                       {"sha256", Sha256()},
                                       {"imported", std::time(nullptr)},
                                       {"licence", LicenceOf(info)}};
  // The note goes through its own part file and rename, so a reader sees either the old note or
  // the new one.
  const std::string notePart = PartName(in.folder, in.name + std::string(kNoteSuffix));
  WriteWhole(notePart, json.dump(2) + "\n");
  MoveIntoPlace(notePart, path + std::string(kNoteSuffix));
  // A single folder sync after both renames covers both of them.
  SyncFolder(in.folder);
  return {path, info.format};
}

// Returns the previous call, so a test can put it back.
SyncCall UseSyncCall(SyncCall call) { return std::exchange(syncCall, call); }

}  // namespace qirvo
