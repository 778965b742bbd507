// SPDX-License-Identifier: MIT
#include "datastore/data_sets.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "places/database_error.h"
#include "places/mapped_file.h"

namespace qirvo {
namespace {

struct Transfer {
  std::string data;
  size_t maxBytes;
  std::ostream* bar = nullptr;  // null: no terminal to draw on
  int lastPercent = -1;
};

size_t Keep(char* bytes, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t.data.size() + n > t.maxBytes) return 0;  // libcurl ends the transfer
  t.data.append(bytes, n);
  return n;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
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

std::string Download(const std::string& url, size_t maxBytes, std::ostream* bar) {
  Transfer transfer{{}, maxBytes, bar};
  CURL* curl = curl_easy_init();
  if (!curl) throw DatabaseError(url + ": cannot start libcurl");
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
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
  if (bar && transfer.lastPercent >= 0) *bar << '\n';
  if (code == CURLE_WRITE_ERROR)
    throw DatabaseError(url + ": larger than " + std::to_string(maxBytes >> 20) + " MiB");
  if (code != CURLE_OK)
    throw DatabaseError(url + ": " + (*error ? error : curl_easy_strerror(code)));
  return std::move(transfer.data);
}

std::string ReadWhole(const std::string& path) {
  const MappedFile file(path);  // refuses what is not a regular file, names the reason
  const std::span<const uint8_t> bytes = file.Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

const std::vector<DataSet>& KnownDataSets() {
  static const std::vector<DataSet> sets = {
      {"ip2region-v4",
       "https://raw.githubusercontent.com/lionsoul2014/ip2region/master/data/ip2region_v4.xdb",
       "ip2region_v4.xdb"},
      {"ip2region-v6",
       "https://raw.githubusercontent.com/lionsoul2014/ip2region/master/data/ip2region_v6.xdb",
       "ip2region_v6.xdb"},
  };
  return sets;
}

ImportResult ImportFile(const std::string& path) {
  const std::string data = ReadWhole(path);
  const std::string absolute = std::filesystem::absolute(path);
  const std::string name = std::filesystem::path(path).filename();
  return ImportDatabase(data, name, ImportFolder(), absolute, Sha256Hex(data));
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
  const std::string data = Download(url, options.maxBytes, options.progress);
  const std::string hash = Sha256Hex(data);
  if (!options.sha256.empty() && hash != options.sha256)
    throw DatabaseError(url + ": SHA-256 is " + hash + ", not the " + options.sha256 +
                        " asked for");
  return ImportDatabase(data, std::string(set->file), ImportFolder(), url, hash);
}

}  // namespace qirvo
