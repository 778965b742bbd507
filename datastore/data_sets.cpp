// SPDX-License-Identifier: MIT
#include "datastore/data_sets.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "places/database_error.h"

namespace qirvo {
namespace {

struct Transfer {
  IncomingFile& file;
  const std::function<bool()>& cancelled;
  std::ostream* bar = nullptr;  // null: no terminal to draw on
  int lastPercent = -1;
  std::string failure;  // why the body could not be kept
};

size_t Keep(char* bytes, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  try {
    t.file.Append(bytes, size * count);
  } catch (const DatabaseError& e) {
    t.failure = e.what();
    return 0;  // libcurl ends the transfer
  }
  return size * count;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  if (t.cancelled && t.cancelled()) return 1;  // Ctrl+C: stop at once, keep the old file
  if (!t.bar || total <= 0) return 0;
  const int percent = static_cast<int>(now * 100 / total);
  if (percent == t.lastPercent) return 0;
  t.lastPercent = percent;
  const int filled = percent / 5;
  *t.bar << "\r[" << std::string(static_cast<size_t>(filled), '#')
         << std::string(static_cast<size_t>(20 - filled), ' ') << "] " << percent << "% "
         << now / 1024 << " KiB" << std::flush;
  return 0;
}

// Streams the body at `url` into `file`.
void Download(const std::string& url, IncomingFile& file, const InstallOptions& options) {
  Transfer transfer{file, options.cancelled, options.progress, -1, {}};
  CURL* curl = curl_easy_init();
  if (!curl) throw DatabaseError(url + ": cannot start libcurl");
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect may keep the scheme or raise it to HTTPS, never lower it.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                   url.starts_with("http://") ? "http,https" : "https");
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Keep);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "qirvo-query");
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (transfer.bar && transfer.lastPercent >= 0) *transfer.bar << '\n';
  if (code == CURLE_WRITE_ERROR && !transfer.failure.empty())
    throw DatabaseError(url + ": " + transfer.failure);
  if (code == CURLE_ABORTED_BY_CALLBACK) throw DatabaseError(url + ": interrupted");
  if (code != CURLE_OK)
    throw DatabaseError(url + ": " + (*error ? error : curl_easy_strerror(code)));
}

// Copies the file at `path` into `file` a piece at a time; only a regular file is read.
void CopyInto(const std::string& path, IncomingFile& file) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw DatabaseError(path + ": " + std::strerror(errno));
  struct stat about {};
  std::string why;
  if (::fstat(fd, &about) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(about.st_mode))
    why = "not a regular file";
  std::string piece(size_t{1} << 20, '\0');
  while (why.empty()) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    try {
      file.Append(piece.data(), static_cast<size_t>(n));
    } catch (const DatabaseError& e) {
      why = e.what();
    }
  }
  ::close(fd);
  if (!why.empty()) throw DatabaseError(path + ": " + why);
}

}  // namespace

const std::vector<DataSet>& KnownDataSets() {
  static const std::vector<DataSet> sets = {
      {"ip2region-v4",
       "https://raw.githubusercontent.com/lionsoul2014/ip2region/master/data/ip2region_v4.xdb",
       "ip2region_v4.xdb", "ip2region xdb"},
      {"ip2region-v6",
       "https://raw.githubusercontent.com/lionsoul2014/ip2region/master/data/ip2region_v6.xdb",
       "ip2region_v6.xdb", "ip2region xdb"},
  };
  return sets;
}

ImportResult ImportFile(const std::string& path, size_t maxBytes) {
  const std::string absolute = std::filesystem::absolute(path);
  IncomingFile file(std::filesystem::path(path).filename(), ImportFolder(), maxBytes);
  CopyInto(path, file);
  return file.Install(absolute);
}

ImportResult InstallDataSet(const std::string& name, const InstallOptions& options) {
  const DataSet* set = nullptr;
  for (const DataSet& known : KnownDataSets())
    if (known.name == name) set = &known;
  if (!set) {
    std::string names;
    for (const DataSet& known : KnownDataSets()) names += " " + std::string(known.name);
    throw DatabaseError("no data set named '" + name + "'; known:" + names);
  }
  const std::string url = options.from.empty() ? std::string(set->url) : options.from;
  IncomingFile file(std::string(set->file), ImportFolder(), options.maxBytes);
  Download(url, file, options);
  if (const std::string hash = file.Sha256(); !options.sha256.empty() && hash != options.sha256)
    throw DatabaseError(url + ": SHA-256 is " + hash + ", not the " + options.sha256 +
                        " asked for");
  return file.Install(url, set->format);
}

}  // namespace qirvo
