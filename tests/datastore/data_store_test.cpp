// SPDX-License-Identifier: MIT
#include "datastore/data_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datastore/data_sets.h"
#include "places/database_error.h"
#include "tests/support/location_files.h"
#include "tests/support/loopback.h"

namespace qirvo {
namespace {

using test::WriteFile;
using testing::ElementsAre;
using testing::HasSubstr;

namespace fs = std::filesystem;

// The user's and the system's data folders moved into a folder of the test's own.
class DataFolders : public testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::TempDir() + "qirvo-store-" + std::to_string(::getpid());
    fs::create_directories(User());
    fs::create_directories(System());
    Save("XDG_DATA_HOME", root_ + "/home");
    Save("QIRVO_SYSTEM_DATA", System());
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    fs::remove_all(root_);
  }
  std::string User() const { return root_ + "/home/qirvo"; }
  std::string System() const { return root_ + "/system"; }

 private:
  void Save(const std::string& name, const std::string& value) {
    const char* before = std::getenv(name.c_str());
    saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  std::string root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string Ipdb() {
  return test::MakeIpdb({{"114.114.114.0/24", "中国\t江苏省\t南京市\t电信"}},
                        {"country_name", "region_name", "city_name", "isp_domain"});
}

TEST_F(DataFolders, InstalledFilesAreTheUsersBeforeTheSystemsByNameWithTheirNotes) {
  WriteFile(User() + "/b.xdb", "b");
  WriteFile(User() + "/a.ipdb", "a");
  WriteFile(User() + "/a.ipdb.source.json",
            R"({"origin": "https://mirror.example/a.ipdb", "licence": "CC-BY-4.0"})");
  WriteFile(User() + "/.c.ipdb.42.part", "unfinished");
  WriteFile(System() + "/0.dat", "0");
  const std::vector<PlaceFile> files = InstalledPlaceFiles();
  std::vector<std::string> paths;
  for (const PlaceFile& f : files) {
    paths.push_back(f.path);
    EXPECT_TRUE(f.installed) << f.path;
  }
  EXPECT_THAT(paths, ElementsAre(User() + "/a.ipdb", User() + "/b.xdb", System() + "/0.dat"));
  EXPECT_EQ(files[0].origin, "https://mirror.example/a.ipdb");
  EXPECT_EQ(files[0].licence, "CC-BY-4.0");
  EXPECT_EQ(files[1].origin, "");
}

// A note that cannot be used is a warning of its file's, never a crash or a hang: the file
// beside it is still read.
TEST_F(DataFolders, ABadNoteIsAWarningAndTheFileStillCounts) {
  const struct {
    const char* name;
    const char* text;  // nullptr: made otherwise below
    const char* why;
  } notes[] = {
      {"imported-as-words", R"({"imported": "yesterday"})", "\"imported\" is not a time"},
      {"licence-a-number", R"({"licence": 42})", "\"licence\" is not a string"},
      {"an-array", "[1, 2]", "not a JSON object"},
      {"not-json", "origin: somewhere", "not a JSON object"},
      {"a-folder", nullptr, "not a regular file"},
      {"a-fifo", nullptr, "not a regular file"},
  };
  for (const auto& n : notes) {
    SCOPED_TRACE(n.name);
    const std::string file = User() + "/" + n.name + ".xdb";
    const std::string note = file + ".source.json";
    WriteFile(file, "x");
    if (n.text)
      WriteFile(note, n.text);
    else if (std::string(n.name) == "a-folder")
      fs::create_directory(note);
    else
      ASSERT_EQ(::mkfifo(note.c_str(), 0644), 0);
    const PlaceFile read = WithNote(file);
    EXPECT_EQ(read.noteProblem, note + " ignored: " + n.why);
    EXPECT_EQ(read.origin, "");
  }
  WriteFile(User() + "/null-licence.xdb", "x");
  WriteFile(User() + "/null-licence.xdb.source.json", R"({"licence": null, "origin": "here"})");
  const PlaceFile nullLicence = WithNote(User() + "/null-licence.xdb");
  EXPECT_EQ(nullLicence.noteProblem, "") << "null is JSON's way of saying 'not known'";
  EXPECT_EQ(nullLicence.origin, "here");
}

std::vector<std::string>& Synced() {
  static std::vector<std::string> paths;
  return paths;
}

int RecordSync(int fd) {
  Synced().push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)));
  return ::fsync(fd);
}

// A file is synced before its rename makes it count, and the folder after, or a power cut can
// leave an empty file under the installed name.
TEST_F(DataFolders, AnImportSyncsTheFileBeforeItsRenameAndTheFolderAfter) {
  Synced().clear();
  const SyncCall before = UseSyncCall(RecordSync);
  const std::string data = Ipdb();
  IncomingFile file("city.ipdb", User(), data.size());
  file.Append(data.data(), data.size());
  const ImportResult result = file.Install("origin");
  UseSyncCall(before);
  EXPECT_EQ(result.path, User() + "/city.ipdb");
  ASSERT_GE(Synced().size(), 2u);
  EXPECT_THAT(Synced().front(), HasSubstr(User() + "/.city.ipdb."));
  EXPECT_EQ(Synced().back(), User());
}

TEST_F(DataFolders, AnInstallRefusesADownloadLargerThanItsCapAndKeepsNothing) {
  const test::HttpServer server([](httplib::Server& s) {
    s.Get("/big.xdb", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(size_t{3} << 20, 'x'), "application/octet-stream");
    });
  });
  InstallOptions options;
  options.from = server.Base() + "/big.xdb";
  options.maxBytes = size_t{1} << 20;
  try {
    InstallDataSet("ip2region-v4", options);
    ADD_FAILURE() << "a download over its cap was installed";
  } catch (const DatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("larger than 1 MiB"));
  }
  EXPECT_TRUE(fs::is_empty(::geteuid() == 0 ? System() : User()));
}

std::string Xdb() {
  return test::MakeXdb({{"114.114.114.0", "114.114.114.255", "中国|江苏省|南京市|电信|CN"}}, 3, 4);
}

// What an install leaves in the folder it writes to.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A mirror may move a file within HTTP (an http→http redirect), a set installs only a file
// of its own format, and Ctrl+C stops a download at once: each leaves no temporary file.
TEST_F(DataFolders, AnInstallFollowsAMirrorsRedirectTakesOnlyItsFormatAndStopsWhenAsked) {
  const std::string wry = test::MakeQqwry({{"1.0.0.0", "1.0.0.255", "x", "y"}});
  const test::HttpServer server([&](httplib::Server& s) {
    s.Get("/moved.xdb",
          [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/v4.xdb"); });
    s.Get("/v4.xdb", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(Xdb(), "application/octet-stream");
    });
    s.Get("/qqwry.dat", [&](const httplib::Request&, httplib::Response& r) {
      r.set_content(wry, "application/octet-stream");
    });
  });
  const std::string folder = ::geteuid() == 0 ? System() : User();
  InstallOptions options;
  options.from = server.Base() + "/moved.xdb";
  EXPECT_EQ(InstallDataSet("ip2region-v4", options).format, "ip2region xdb 3");
  const std::string installed = test::ReadFile(folder + "/ip2region_v4.xdb");
  options.from = server.Base() + "/qqwry.dat";
  try {
    InstallDataSet("ip2region-v4", options);
    ADD_FAILURE() << "a qqwry.dat was installed as ip2region's file";
  } catch (const DatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("holds qqwry.dat data, not the ip2region xdb file"));
  }
  options.from = server.Base() + "/v4.xdb";
  options.cancelled = [] { return true; };
  EXPECT_THROW(InstallDataSet("ip2region-v4", options), DatabaseError);
  EXPECT_EQ(test::ReadFile(folder + "/ip2region_v4.xdb"), installed);
  EXPECT_THAT(FilesIn(folder), ElementsAre("ip2region_v4.xdb", "ip2region_v4.xdb.source.json"));
}

// An import is copied a piece at a time and refused past its limit, as a download is: a huge
// (or sparse) file costs neither its size in memory nor a temporary file left behind.
TEST_F(DataFolders, AnImportPastItsLimitIsRefusedAndLeavesNothing) {
  const std::string big = User() + "/../big.xdb";
  WriteFile(big, Xdb());
  fs::resize_file(big, size_t{3} << 20);
  try {
    ImportFile(big, size_t{1} << 20);
    ADD_FAILURE() << "a file over the limit was imported";
  } catch (const DatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("larger than 1 MiB"));
  }
  const std::string folder = ::geteuid() == 0 ? System() : User();
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace qirvo
