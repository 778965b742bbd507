// SPDX-License-Identifier: MIT
// qirvo-query's commands that need no outside service: resolve, locate and annotate.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/query_cli.h"
#include "core/charset.h"
#include "tests/support/dns_server.h"
#include "tests/support/input_of.h"
#include "tests/support/isolated_data.h"
#include "tests/support/location_files.h"
#include "tests/support/loopback.h"
#include "tests/support/run_command.h"
#include "tests/support/slow_ip_service.h"

namespace qirvo {
namespace {

using testing::Eq;
using testing::HasSubstr;
using testing::StartsWith;
using Json = nlohmann::json;

// Runs the command-line entry point in process and captures standard output and standard error in
// two string streams. Run clears both before each call, so every check sees only the latest
// command's text.
class OfflineCommands : public testing::Test {
 protected:
  // Returns RunQueryCli's exit status. Passing std::nullopt instead of a string gives an input
  // that cannot be read; the query suite shows that case exiting 3.
  int Run(std::vector<std::string> args, std::optional<std::string> stdinText = "") {
    out_.str("");
    err_.str("");
    return RunQueryCli(args, test::InputOf(stdinText), out_, err_);
  }
  // std::getline drops each '\n'. A final newline therefore adds no empty element, and a last line
  // without one still counts.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::ostringstream out_, err_;
};

// Four inputs give exactly four output lines, one per input. The public address gets its country
// and AS number, and each of the three non-public addresses gets a fixed text of its own.
TEST_F(OfflineCommands, LocateAnswersEachLineFromTheDataOnThisMachine) {
  EXPECT_EQ(Run({"locate", "-"}, "8.8.8.8\n192.168.1.1\n::1\n2001:db8::5\n"), 0);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[0], StartsWith("美国 AS15169 "));
  EXPECT_EQ(lines[1], "局域网地址");
  EXPECT_EQ(lines[2], "本机地址");
  EXPECT_EQ(lines[3], "保留地址");
  // One bad line makes the whole batch exit 1, but the good line before it is still answered. The
  // bad line's message is the second output line.
  EXPECT_EQ(Run({"locate", "-"}, "8.8.8.8\nnot an address\n"), 1);
  EXPECT_EQ(Lines().at(1), "错误,不是有效的IP地址！");
  EXPECT_EQ(Run({"locate"}), 1);  // the empty input
  // With neither an address nor '-', locate looks up the empty string. It gets the same text as a
  // malformed address and exit 1, not a usage error.
  EXPECT_EQ(out_.str(), "错误,不是有效的IP地址！\n");
}

// Each batch line becomes one JSON object on its own output line. Parts with no value for that
// input are still present as null, so every key can be read without checking that it exists.
TEST_F(OfflineCommands, LocateJsonHasEveryPartWithNullForWhatIsNotKnown) {
  Run({"--json", "locate", "-"}, "8.8.8.8\n10.1.1.1\nx\n");
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  const Json google = Json::parse(lines[0]);
  EXPECT_EQ(google["command"], "locate");
  EXPECT_EQ(google["input"], "8.8.8.8");
  EXPECT_EQ(google["answered"], true);
  EXPECT_EQ(google["ip"], "8.8.8.8");
  EXPECT_EQ(google["kind"], "public");
  EXPECT_EQ(google["country"], (Json{{"code", "US"}, {"name", "美国"}}));
  EXPECT_EQ(google["region"], nullptr);
  EXPECT_EQ(google["city"], nullptr);
  // The AS number is a JSON number, not a string.
  EXPECT_EQ(google["as"]["number"], 15169);
  EXPECT_EQ(google["flags"], Json::array({"anycast"}));
  const Json home = Json::parse(lines[1]);
  EXPECT_EQ(home["kind"], "private");
  EXPECT_EQ(home["text"], "局域网地址");
  EXPECT_EQ(home["country"], nullptr);
  EXPECT_EQ(home["as"], nullptr);
  // An input that is not an address still yields an object, with answered false and ip and kind
  // null. Its text is the same message the plain output prints.
  const Json wrong = Json::parse(lines[2]);
  EXPECT_EQ(wrong["answered"], false);
  EXPECT_EQ(wrong["ip"], nullptr);
  EXPECT_EQ(wrong["kind"], nullptr);
  EXPECT_EQ(wrong["text"], "错误,不是有效的IP地址！");
}

// Checks only fragments of the text: the built line's value starts with "20", and the text points
// to the update and install commands.
TEST_F(OfflineCommands, LocateInfoNamesTheDataItsAgeAndHowToUpdateIt) {
  EXPECT_EQ(Run({"locate", "--info"}), 0);
  EXPECT_THAT(out_.str(), HasSubstr("  built:     20"));
  EXPECT_THAT(out_.str(), HasSubstr("  licence:   "));
  EXPECT_THAT(out_.str(), HasSubstr("location update"));
  EXPECT_THAT(out_.str(), HasSubstr("db install ip2region-v4"));
}

// A database that cannot be opened ends locate, annotate and resolve alike with exit 3. Nothing
// goes to standard output, and standard error names the path after the program name.
TEST_F(OfflineCommands, ACityDatabaseThatCannotBeReadEndsWithThreeAndItsName) {
  EXPECT_EQ(Run({"--db", "/nonexistent/city.mmdb", "locate", "8.8.8.8"}), 3);
  EXPECT_EQ(out_.str(), "");
  EXPECT_THAT(err_.str(), StartsWith("qirvo-query: /nonexistent/city.mmdb: "));
  EXPECT_EQ(Run({"--db", "/nonexistent/city.mmdb", "annotate"}), 3);
  EXPECT_EQ(Run({"--db", "/nonexistent/city.mmdb", "resolve", "8.8.8.8"}), 3);
  EXPECT_EQ(out_.str(), "");
  // A named pipe is a path that exists but is not a regular file. Opening one for reading would
  // wait for a writer, so the path has to be refused by its type.
  const std::string fifo = testing::TempDir() + "qirvo-fifo-" + std::to_string(::getpid());
  // The pid in the name keeps test processes that run at the same time from sharing the same FIFO.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Run({"--db", fifo, "locate", "8.8.8.8"}), 3) << "refused at once, not read for ever";
  EXPECT_THAT(err_.str(), HasSubstr(fifo + ": not a regular file"));
  ::unlink(fifo.c_str());
}

// A data folder of the test's own, for the user and for the system (tests run as root too).
class DataCommands : public OfflineCommands {
 protected:
  // Creates both folders with mkdir -p, then points XDG_DATA_HOME and QIRVO_SYSTEM_DATA into
  // home_. Imports and installs then land in the test's own tree, not the real user or system
  // data.
  void SetUp() override {
    ASSERT_EQ(std::system(("mkdir -p " + user_ + " " + system_).c_str()), 0);
    ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
    ::setenv("QIRVO_SYSTEM_DATA", system_.c_str(), 1);
  }
  // Calls test::IsolateInstalledData first, then deletes the whole temporary tree, user and system
  // folders alike.
  void TearDown() override {
    test::IsolateInstalledData();
    std::filesystem::remove_all(home_);
  }
  // Root installs are expected in the system folder and everyone else's in the user folder. As
  // root, for example, Installed("x") is home_ + "/system/x".
  std::string Installed(const std::string& name) const {
    return (::geteuid() == 0 ? system_ : user_) + "/" + name;
  }
  // Members are initialized in declaration order, so user_ and system_ below see home_ already
  // built. Declaring them above home_ would build them from an empty string.
  std::string home_ = testing::TempDir() + "qirvo-data-" + std::to_string(::getpid());
  std::string user_ = home_ + "/qirvo";
  std::string system_ = home_ + "/system";
};

const std::string kXdbRegion = "中国|江苏省|南京市|电信|CN";
std::string SmallXdb() {
  return test::MakeXdb({{"114.114.114.0", "114.114.114.255", kXdbRegion}}, 3, 4);
}

// After an import, locate answers from the imported file. db list then shows it as its second
// entry, with the path it was imported from and a licence naming Apache-2.0.
TEST_F(DataCommands, ImportChecksTheFileAndLocateThenUsesIt) {
  const std::string file = home_ + "/ip2region_v4.xdb";
  test::WriteFile(file, SmallXdb());
  EXPECT_EQ(Run({"db", "import", file}), 0) << err_.str();
  EXPECT_THAT(out_.str(), HasSubstr(Installed("ip2region_v4.xdb")));
  EXPECT_EQ(Run({"locate", "114.114.114.114"}), 0);
  EXPECT_EQ(out_.str(), "中国 江苏 南京 电信 AS174\n");
  EXPECT_EQ(Run({"--json", "db", "list"}), 0);
  const Json list = Json::parse(out_.str());
  EXPECT_EQ(list["databases"][1]["format"], "ip2region xdb 3");
  EXPECT_EQ(list["databases"][1]["origin"], file);
  EXPECT_THAT(list["databases"][1]["licence"].get<std::string>(), HasSubstr("Apache-2.0"));
  // A damaged file is refused by name, and the one imported before stays.
  test::WriteFile(file, SmallXdb().substr(0, SmallXdb().size() - 5));
  // Cutting the last five bytes makes the check fail, giving exit 3 with the file's path on
  // standard error.
  EXPECT_EQ(Run({"db", "import", file}), 3);
  EXPECT_THAT(err_.str(), HasSubstr(file));
  // The earlier import still answers, so the refused file never replaced it.
  EXPECT_EQ(Run({"locate", "114.114.114.114"}), 0);
  EXPECT_EQ(out_.str(), "中国 江苏 南京 电信 AS174\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(
                              std::filesystem::path(Installed("x")).parent_path()),
                          {}),
            2)
      << "the file and its note, no half-written file";
}

// The handler serves whatever `served` holds when each request arrives, because it captures the
// string by reference. The test can therefore change the download between installs.
TEST_F(DataCommands, InstallDownloadsChecksAndReplacesOnlyWhenAllIsWell) {
  std::string served = SmallXdb();
  test::HttpServer server([&](httplib::Server& s) {
    s.Get("/v4.xdb", [&](const httplib::Request&, httplib::Response& r) {
      r.set_content(served, "application/octet-stream");
    });
  });
  const std::string url = server.Base() + "/v4.xdb";
  EXPECT_EQ(Run({"--from", url, "db", "install", "ip2region-v4"}), 0) << err_.str();
  EXPECT_EQ(Run({"locate", "114.114.114.114"}), 0);
  EXPECT_EQ(out_.str(), "中国 江苏 南京 电信 AS174\n");
  // Kept to prove that each failing install below leaves the installed file exactly as it was.
  const std::string before = test::ReadFile(Installed("ip2region_v4.xdb"));
  served = "<html>not found</html>";  // a mirror that answers with a page
  // A web page in place of a database is refused with exit 3, and the message names the URL.
  EXPECT_EQ(Run({"--from", url, "db", "install", "ip2region-v4"}), 3);
  EXPECT_THAT(err_.str(), HasSubstr(url));
  served =
      test::MakeXdb({{"114.114.114.0", "114.114.114.255", "中国|江苏省|苏州市|电信|CN"}}, 3, 4);
  // A valid database with a checksum that cannot match is refused, and the message mentions
  // SHA-256.
  EXPECT_EQ(Run({"--from", url, "--sha256", std::string(64, 'a'), "db", "install", "ip2region-v4"}),
            3);
  EXPECT_THAT(err_.str(), HasSubstr("SHA-256"));
  // A path the server has no handler for is also a failed install with exit 3.
  EXPECT_EQ(Run({"--from", server.Base() + "/missing", "db", "install", "ip2region-v4"}), 3);
  EXPECT_EQ(test::ReadFile(Installed("ip2region_v4.xdb")), before);
  // An unknown set name fails, and the message lists the known names, among them the v6 set.
  EXPECT_EQ(Run({"db", "install", "no-such-set"}), 3);
  EXPECT_THAT(err_.str(), HasSubstr("ip2region-v6"));
}

// Answers that cannot be written are lost: every command says so and fails, whatever it
// printed. A reader that goes away (SIGPIPE) stays a quiet end.
TEST(WholeProgram, SaysWhenItCannotWriteItsOutput) {
  // The path of the built program comes from the build as a macro. Each case runs it through a
  // shell so that real file descriptors can fail.
  const std::string query = QIRVO_QUERY_BINARY;
  for (const char* command : {"locate 8.8.8.8", "--help", "locate --info", "db list",
                              "resolve 8.8.8.8", "annotate /etc/hostname", "--json locate -"}) {
    // Writes to /dev/full fail with ENOSPC, and with >&- standard output is closed, so writes fail
    // with EBADF. Both must give exit 3 and the same complaint.
    for (const char* where : {">/dev/full", ">&-"}) {
      // Redirections apply left to right. 2>&1 points standard error at the captured stream before
      // standard output is moved, so the complaint is read back while the answers are lost.
      const auto [code, printed] =
          test::RunCommand("echo 1.1.1.1 | " + query + " " + command + " 2>&1 " + where);
      EXPECT_EQ(code, 3) << command << " " << where;
      EXPECT_THAT(printed, StartsWith("qirvo-query: cannot write the output: "))
          << command << " " << where;
    }
  }
  // Collects the program's standard error for each pipeline, to check afterwards that nothing was
  // written there.
  const std::string said = testing::TempDir() + "qirvo-sigpipe-" + std::to_string(::getpid());
  // Whether SIGPIPE is ignored or not where it runs, and however long the input.
  for (const char* pipe : {"", "trap '' PIPE; "}) {
    // yes gives input without end, and head exits after one line, closing the pipe the program
    // writes to.
    test::RunCommand(std::string("(") + pipe + "yes 8.8.8.8 | " + query + " locate - 2>" + said +
                     " | head -n 1 >/dev/null)");
    EXPECT_EQ(test::RunCommand("cat " + said).second, "") << "a reader that left is no error";
  }
  ::unlink(said.c_str());
}

// Each test gets its own local DNS server with three fixed records. One name has an IPv4 and an
// IPv6 address, one name has a private address, and an alias points to the first name.
class ResolveCommand : public OfflineCommands {
 protected:
  test::Dnsmasq dns_{{"--host-record=edge.test,93.184.216.34,2606:2800:220:1::1",
                      "--host-record=home.test,192.168.7.7", "--cname=www.test,edge.test"}};
};

TEST_F(ResolveCommand, PrintsTheChainThenEachAddressWithItsPlace) {
  // home.test has no alias, so the chain line is just the name. Its only address is private and is
  // followed by the local-network text after a tab.
  EXPECT_EQ(Run({"--dns", dns_.Address(), "resolve", "home.test"}), 0);
  EXPECT_EQ(out_.str(), "home.test\n192.168.7.7\t局域网地址\n");
  EXPECT_EQ(Run({"--dns=" + dns_.Address(), "resolve", "www.test"}), 0);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // The alias chain is joined with arrows from the name asked to its target. The address order is
  // not fixed, hence Contains rather than exact positions.
  EXPECT_EQ(lines[0], "www.test → edge.test");
  EXPECT_THAT(lines, testing::Contains(StartsWith("93.184.216.34\t")));
  EXPECT_THAT(lines, testing::Contains(StartsWith("2606:2800:220:1::1\t")));
}

TEST_F(ResolveCommand, ABatchSetsAnswersApartAndExitsOneOnAMessage) {
  EXPECT_EQ(Run({"--dns", dns_.Address(), "resolve", "-"}, "home.test\nmissing.test\nbad name\n"),
            1);
  // The multi-line answer for home.test is followed by an empty line, while the two one-line
  // messages sit on adjacent lines. Either message alone makes the exit status 1.
  EXPECT_EQ(out_.str(),
            "home.test\n192.168.7.7\t局域网地址\n\n错误,该域名不存在！\n错误,不是有效的域名！\n");
}

TEST_F(ResolveCommand, JsonGivesTheNameAliasesAndAddressesWithLocations) {
  Run({"--json", "--dns", dns_.Address(), "resolve", "www.test"});
  const Json line = Json::parse(out_.str());
  EXPECT_EQ(line["command"], "resolve");
  EXPECT_EQ(line["answered"], true);
  EXPECT_EQ(line["name"], "www.test");
  EXPECT_EQ(line["cnames"], Json::array({"edge.test"}));
  ASSERT_EQ(line["addresses"].size(), 2u);
  for (const Json& a : line["addresses"]) {
    // The family is 4 or 6 according to the address, and each address carries a location object
    // for that same address.
    EXPECT_EQ(a["family"], a["ip"] == "93.184.216.34" ? 4 : 6);
    EXPECT_EQ(a["location"]["ip"], a["ip"]);
    EXPECT_EQ(a["location"]["kind"], "public");
  }
  // A name that does not exist still yields every key: reason not-found, empty alias and address
  // arrays, and the name echoed from the input.
  Run({"--json", "--dns", dns_.Address(), "resolve", "missing.test"});
  EXPECT_EQ(Json::parse(out_.str()), (Json{{"command", "resolve"},
                                           {"input", "missing.test"},
                                           {"answered", false},
                                           {"reason", "not-found"},
                                           {"text", "错误,该域名不存在！"},
                                           {"name", "missing.test"},
                                           {"cnames", Json::array()},
                                           {"addresses", Json::array()}}));
}

// Binary mode keeps bytes such as 0xFF unchanged. The stream temporary flushes and closes at the
// end of the statement, before the path is returned.
std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = testing::TempDir() + name + std::to_string(::getpid());
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST_F(OfflineCommands, AnnotateCopiesFilesInOrderAndGoesOnPastOneItCannotRead) {
  const std::string a = WriteFile("a", "GET 10.0.0.1\n");
  // GBK text around a loopback address, ending in a 0xFF byte with no final newline.
  const std::string b = WriteFile("b", Gbk("来自127.0.0.1的") + "\xFF");
  // The missing file in the middle is reported and skipped. The other two are still copied in
  // argument order, and the run ends with exit 3.
  EXPECT_EQ(Run({"annotate", a, "/nonexistent", b}), 3);
  // The GBK text is copied as it is; the notes are UTF-8.
  EXPECT_EQ(out_.str(), "GET 10.0.0.1 [局域网地址]\n" + Gbk("来自") + "127.0.0.1 [本机地址]" +
                            Gbk("的") + "\xFF");
  EXPECT_EQ(err_.str(), "qirvo-query: cannot read /nonexistent: No such file or directory\n");
  // With --encoding gbk the notes themselves are written in GBK, matching the text they are added
  // to.
  EXPECT_EQ(Run({"--encoding", "gbk", "annotate", a}), 0);
  EXPECT_EQ(out_.str(), "GET 10.0.0.1 " + Gbk("[局域网地址]") + "\n");
  ::unlink(a.c_str());
  ::unlink(b.c_str());
}

// The program in a pipe, as under `tail -f`: each line comes out before the next goes in.
TEST(AnnotateProgram, WritesEachLineAsItArrives) {
  // O_CLOEXEC keeps the test's pipe ends out of the child after exec. Only the dup2 copies on
  // descriptors 0 and 1 survive, so closing in[1] later gives the program end-of-file.
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  // If execl fails, the child leaves through _exit(127), so it never returns into the test
  // framework's code.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::execl(QIRVO_QUERY_BINARY, QIRVO_QUERY_BINARY, "annotate", nullptr);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // Each line's answer must be readable within 5 seconds before the next line is written. A
  // program that held its output until end of input fails here.
  for (const std::string address : {"10.0.0.1", "127.0.0.1", "192.0.2.1"}) {
    const std::string line = "from " + address + "\n";
    ASSERT_EQ(::write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    pollfd ready{out[0], POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 5000), 1) << "no output for " << address << " within 5 s";
    char buf[256];
    // A single read is taken as the answer, and only its start is checked.
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    ASSERT_GT(n, 0);
    EXPECT_THAT(std::string(buf, static_cast<size_t>(n)), StartsWith("from " + address + " ["));
  }
  ::close(in[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out[0]);
  // Closing the input is a normal end, so a plain exit with status 0 is expected.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// qirvo-query with pipes for its standard input and output.
class Piped {
 public:
  // execv needs the program path as argv[0] and a null pointer at the end, so both are added to
  // args before the fork.
  explicit Piped(std::vector<const char*> args) {
    EXPECT_EQ(::pipe2(in_, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out_, O_CLOEXEC), 0);
    args.insert(args.begin(), QIRVO_QUERY_BINARY);
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in_[0], STDIN_FILENO);
      ::dup2(out_[1], STDOUT_FILENO);
      ::execv(QIRVO_QUERY_BINARY, const_cast<char* const*>(args.data()));
      ::_exit(127);
    }
    ::close(in_[0]);
    ::close(out_[1]);
  }
  // Closes the write end unless CloseInput already did, then kills and reaps the child unless Wait
  // or WaitAtMost already did. A failing test leaves no running program.
  ~Piped() {
    if (in_[1] >= 0) ::close(in_[1]);
    ::close(out_[0]);
    if (pid_ > 0) ::kill(pid_, SIGKILL), ::waitpid(pid_, nullptr, 0);
  }
  void Write(const std::string& text) {
    EXPECT_EQ(::write(in_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // What arrives within `ms`, up to `lines` line breaks.
  std::string Read(size_t lines, int ms = 5000) {
    std::string got;
    pollfd ready{out_[0], POLLIN, 0};
    // The loop stops once `lines` newlines have arrived, at end of file, or after ms with nothing
    // new. The timeout applies to each wait, not to the whole read.
    while (std::count(got.begin(), got.end(), '\n') < static_cast<ptrdiff_t>(lines) &&
           ::poll(&ready, 1, ms) == 1) {
      char buf[4096];
      const ssize_t n = ::read(out_[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  // std::exchange stores -1 so the destructor skips this end. Closing it gives the child
  // end-of-file.
  void CloseInput() { ::close(std::exchange(in_[1], -1)); }
  int Wait() {
    int status = 0;
    ::waitpid(std::exchange(pid_, -1), &status, 0);
    // A death by signal becomes the negative signal number. An exit of 130 and a kill by SIGINT
    // therefore give different results.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);  // killed: negative
  }
  // As Wait, but nullopt when the program is still running after `ms`.
  std::optional<int> WaitAtMost(int ms) {
    // Polls every 10 ms with WNOHANG. Once the child is reaped, pid_ becomes -1 so the destructor
    // does not signal a reaped pid.
    for (int waited = 0; waited < ms; waited += 10) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      }
      ::usleep(10'000);
    }
    return std::nullopt;
  }
  pid_t Pid() const { return pid_; }

 private:
  int in_[2] = {-1, -1};
  int out_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// A batch is a stream: each answer comes while the input is still open, a line too long to
// be an input is answered without being kept, and Ctrl+C ends the input, not the line being
// written.
TEST(BatchProgram, AnswersAsTheLinesComeAndEndsCleanlyOnInterrupt) {
  Piped locate({"locate", "-"});
  locate.Write("10.0.0.1\n");
  EXPECT_EQ(locate.Read(1), "局域网地址\n");
  // A 100000-byte line is over the limit. It gets the too-long message, and the short line after
  // it is still answered.
  locate.Write(std::string(100000, '1') + "\n::1\n");
  EXPECT_EQ(locate.Read(2), "错误,这一行超过64 KiB,没有查询！\n本机地址\n");
  ::kill(locate.Pid(), SIGINT);
  EXPECT_EQ(locate.Wait(), 130) << "an exit of its own, not death by the signal";
  EXPECT_EQ(locate.Read(1, 100), "") << "nothing after the interrupt, and nothing cut";
}

// Ctrl+C on an annotate whose input stays open (tail -f | qirvo-query annotate) ends it,
// with what it has written whole.
TEST(AnnotateProgram, EndsOnInterruptWhileItsInputStaysOpen) {
  Piped annotate({"annotate"});
  annotate.Write("from 10.0.0.1\n");
  EXPECT_EQ(annotate.Read(1), "from 10.0.0.1 [局域网地址]\n");
  ::kill(annotate.Pid(), SIGINT);
  // WaitAtMost is used instead of Wait, so a program stuck reading its still-open input fails
  // after 5 s rather than hanging the test.
  EXPECT_EQ(annotate.WaitAtMost(5000), 130);
}

// Ctrl+C in an online batch: no new lookup begins, the ones under way are abandoned, and
// what was printed is a prefix of the answers, not a whole read buffer's worth more.
TEST(BatchProgram, AnOnlineBatchStopsSoonAfterAnInterrupt) {
  const test::HttpServer slow(test::SlowIpService(std::chrono::milliseconds(300), 16));
  Piped batch({"--services", slow.Base().c_str(), "--jobs", "4", "ip", "-"});
  std::string lines;
  for (int i = 0; i < 1000; ++i) lines += "1.2.3." + std::to_string(i % 256) + "\n";
  batch.Write(lines);  // about 75 s of lookups, four at a time
  // Three lines make one ip answer: the address line, an empty line and the location line. This
  // waits for the first whole answer.
  const std::string first = batch.Read(3);
  EXPECT_THAT(first, StartsWith("所查IP：1.2.3.0\n"));
  ::kill(batch.Pid(), SIGINT);
  EXPECT_EQ(batch.WaitAtMost(5000), 130);
  // Gathers whatever is still in the pipe after the exit, waiting only 100 ms for more.
  const std::string rest = first + batch.Read(100000, 100);
  // 4 × 40 allows under 40 answers of three lines plus their separating empty line.
  EXPECT_LT(std::count(rest.begin(), rest.end(), '\n'), 4 * 40) << "answers went on after Ctrl+C";
}

// An address with an optional port is all --dns accepts, so a host name and a port above 65535
// both fail. Each bad case exits 2 with one complaint line and a pointer to --help.
TEST(OfflineUsage, SaysWhatIsWrongWithTheNewOptions) {
  struct {
    std::vector<std::string> args;
    std::string complaint;
  } cases[] = {
      {{"--dns", "localhost", "resolve", "a.test"},
       "--dns needs an IP address with an optional port, got 'localhost'"},
      {{"--dns=1.2.3.4:99999", "resolve", "a.test"},
       "--dns needs an IP address with an optional port, got '1.2.3.4:99999'"},
      {{"--encoding", "latin1", "annotate"}, "--encoding needs gbk or utf-8, got 'latin1'"},
      {{"--db=", "locate", "8.8.8.8"}, "--db needs a file"},
      {{"--json", "annotate"}, "annotate writes the text itself; --json does not apply"},
      {{"locate", "1.1.1.1", "2.2.2.2"}, "too many arguments"},
      {{"resolve", "a", "b"}, "too many arguments"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunQueryCli(c.args, {}, out, err), 2) << c.complaint;
    EXPECT_THAT(err.str(), Eq("qirvo-query: " + c.complaint + "\nTry 'qirvo-query --help'.\n"));
  }
}

}  // namespace
}  // namespace qirvo
