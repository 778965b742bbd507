// SPDX-License-Identifier: MIT
#include "cli/query_cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "core/charset.h"
#include "tests/support/by_name.h"
#include "tests/support/input_of.h"
#include "tests/support/isolated_data.h"
#include "tests/support/loopback.h"
#include "tests/support/run_command.h"
#include "tests/support/slow_ip_service.h"

namespace qirvo {
namespace {

using test::PrintTo;

using testing::Eq;
using testing::HasSubstr;
using testing::StartsWith;

// A local HTTP server stands in for the online services, answering their paths with GBK bodies.
// The tests check the decoding and the printed text without the network.
class QueryCli : public testing::Test {
 protected:
  QueryCli()
      : server_([this](httplib::Server& s) {
          s.Get("/", [](const auto&, auto& res) { res.set_content("home", "text/html"); });
          // Records the request target under mutex_, because the server answers on its own threads
          // while the test reads asked_ after Run returns.
          s.Get("/today.asp", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string ip = req.get_param_value("ip");
            // "waitN" is answered after N ms, so a batch's answers can arrive out of order.
            if (ip.starts_with("wait"))
              std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(ip.substr(4))));
            std::lock_guard lock(mutex_);
            asked_ = req.target;
            // The page always gives the same address and location, whatever ip was asked.
            res.set_content(Gbk("<p>所查IP地址是：<span class=\"bred\">93.184.216.34</span>，&nbsp;"
                                "属于：<span class=\"bred\">美国</span></p>"),
                            "text/html");
          });
          s.Get("/msn.asp", [](const auto&, auto& res) {
            res.set_content(Gbk("<p><span class=\"bred\">[吉]</span><span class=\"bblue\">顺"
                                "</span></p>\r\n<p>好。</p>"),
                            "text/html");
          });
          // The served text carries the latest version that the version command compares with its
          // own.
          s.Get("/rjxx/qrvrjxx.txt", [](const auto&, auto& res) {
            res.set_content(Gbk("软件（1.1）版本"), "text/plain");
          });
          s.Get("/cn2/login_limit/limit_detail_v2", [](const auto&, auto& res) {
            res.set_content("<p>您的QQ可以正常登录</p>", "text/html");
          });
        }) {}

  int Run(std::vector<std::string> args, std::optional<std::string> stdinText = "") {
    out_.str("");
    err_.str("");
    return RunQueryCli(args, test::InputOf(stdinText), out_, err_);
  }
  // Puts --services and the server's base URL in front of the given arguments. For example, {"ip",
  // "-"} becomes {"--services", base, "ip", "-"}.
  std::vector<std::string> Services(std::vector<std::string> rest) const {
    rest.insert(rest.begin(), {"--services", server_.Base()});
    return rest;
  }

  std::mutex mutex_;
  std::string asked_;
  // Declared after mutex_ and asked_, so both exist before the server starts. Members are
  // destroyed in reverse order, so the server stops before the mutex it locks is gone.
  test::HttpServer server_;
  std::ostringstream out_, err_;
};

TEST_F(QueryCli, PrintsTheWindowsTextInUtf8WithItsLineBreaksAsLf) {
  EXPECT_EQ(Run({"--services", server_.Base(), "domain", "example.com"}), 0);
  EXPECT_EQ(out_.str(), "所查域名：example.com\n\n所查IP：93.184.216.34\n\n地理位置：美国\n");
  // A trailing slash on the services URL gives the same request paths and output.
  EXPECT_EQ(Run({"--services=" + server_.Base() + "/", "ip", "8.8.8.8"}), 0);
  EXPECT_EQ(out_.str(), "所查IP：8.8.8.8\n\n地理位置：美国\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(QueryCli, RunsTheQqLookupsAndExitsOneOnAMessage) {
  EXPECT_EQ(Run({"--services", server_.Base(), "fortune", "12345"}), 0);
  EXPECT_EQ(out_.str(), "[吉] 顺！\n\n好。\n");
  EXPECT_EQ(Run({"--services", server_.Base(), "freeze", "10001"}), 0);
  EXPECT_EQ(out_.str(), "查询完毕,你的QQ可以正常登录！\n");
  // A number that is too short and a missing account are answered by a message without any lookup,
  // and each exits 1.
  EXPECT_EQ(Run({"--services", server_.Base(), "fortune", "-1"}), 1);
  EXPECT_EQ(out_.str(), "错误,帐号不能少于5字数！\n");
  EXPECT_EQ(Run({"--services", server_.Base(), "freeze"}), 1);
  EXPECT_EQ(out_.str(), "请输入QQ帐号！\n");
}

TEST_F(QueryCli, VersionPrintsTheStatusLine) {
  EXPECT_EQ(Run({"--services", server_.Base(), "version"}), 0);
  // The status line carries the services URL and compares the running 1.0 with the 1.1 read from
  // the served file.
  EXPECT_EQ(out_.str(), "VEXA丶Qirvo - 官方网址:" + server_.Base() +
                            " - 更新时间:2014-2-16 - 目前版本:1.0 - 最新版本:1.1 - "
                            "目前不是最新版本,请到官网下载！\n");
  // The version command takes no input, so an extra argument and '-' are both usage errors with
  // exit 2.
  EXPECT_EQ(Run({"version", "extra"}), 2);
  EXPECT_EQ(Run({"version", "-"}), 2);                                 // the version takes no batch
  // Nothing listens on port 1, so nothing is fetched and the exit status is 1.
  EXPECT_EQ(Run({"--services", "http://127.0.0.1:1", "version"}), 1);  // nothing fetched
}

// Every lookup, the fortune's too (which makes no online check and says "try again"), names
// the services that did not answer, and --json says why there is no answer.
TEST_F(QueryCli, ServicesThatDoNotAnswerAreNamedOnStderr) {
  const struct {
    std::vector<std::string> lookup;
    const char* text;
    const char* reason;
  } cases[] = {{{"ip", "8.8.8.8"}, "错误,请检查你的网络设置！", "offline"},
               {{"freeze", "10001"}, "错误,请检查你的网络设置！", "offline"},
               {{"fortune", "12345"}, "错误,请重新查询！", "unreachable"},
               {{"version"}, nullptr, "unreachable"}};
  // Every request to port 1 fails. text is nullptr for version, whose standard output is not
  // checked.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--services", "http://127.0.0.1:1"};
    args.insert(args.end(), c.lookup.begin(), c.lookup.end());
    EXPECT_EQ(Run(args), 1) << c.lookup[0];
    if (c.text) {
      EXPECT_EQ(out_.str(), std::string(c.text) + "\n");  // the window's text
    }
    EXPECT_EQ(err_.str(),
              "qirvo-query: no answer from http://127.0.0.1:1 (is the service running?)\n")
        << c.lookup[0];
    // The same lookup again with --json in front, to read the reason it gives.
    args.insert(args.begin(), "--json");
    Run(args);
    EXPECT_EQ(nlohmann::json::parse(out_.str())["reason"], c.reason) << c.lookup[0];
  }
  // With a service that answers, standard error stays empty.
  EXPECT_EQ(Run(Services({"ip", "8.8.8.8"})), 0);
  EXPECT_EQ(err_.str(), "");
}

// --jobs is how many lookups run at once: 16 answers held 200 ms each take about 16 x 200 /
// 8 ms with --jobs 8, and 3.2 s one at a time.
TEST_F(QueryCli, JobsRunSideBySide) {
  const test::HttpServer held(test::SlowIpService(std::chrono::milliseconds(200), 32));
  std::string lines;
  for (int i = 0; i < 16; ++i) lines += "1.2.3." + std::to_string(i) + "\n";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run({"--services", held.Base(), "--jobs", "8", "ip", "-"}, lines), 0);
  // Eight at a time, 16 lookups need two rounds of 200 ms, about 400 ms. The 1600 ms bound leaves
  // room while staying well under the 3.2 s of one at a time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1600));
  const std::string printed = out_.str();
  // 16 answers of four lines each, minus the final empty line, is 63 newlines.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 16 * 4 - 1);  // 3 lines, 1 blank
}

TEST_F(QueryCli, MissingInputIsTheEmptyInput) {
  EXPECT_EQ(Run({"--services", server_.Base(), "domain"}), 1);
  EXPECT_EQ(out_.str(), "请输入网站域名地址！\n");
  // An empty argument is the same as no argument: a message, and exit 1.
  EXPECT_EQ(Run({"--services", server_.Base(), "ip", ""}), 1);
  EXPECT_EQ(out_.str(), "错误,请输入IP地址！\n");
}

TEST_F(QueryCli, SendsInputAsGbkWithUnknownCharactersAsQuestionMarks) {
  EXPECT_EQ(Run({"--services", server_.Base(), "ip", "你好\xF0\x9F\x98\x80"}), 0);
  // The two characters go out as their GBK bytes, percent-encoded. The four-byte character has no
  // GBK form and is sent as a literal '?'.
  EXPECT_EQ(asked_, "/today.asp?ip=%C4%E3%BA%C3?");
  EXPECT_EQ(out_.str(), "所查IP：你好?\n\n地理位置：美国\n");
}

TEST_F(QueryCli, ArgumentsCannotReshapeTheRequest) {
  EXPECT_EQ(Run({"--services", server_.Base(), "ip", "1&ip=2#x\r\n\x01 %41"}), 0);
  // '&', '#', CR, LF, control bytes and the space are percent-encoded, so the input cannot add a
  // parameter or end the request line.
  EXPECT_EQ(asked_, "/today.asp?ip=1%26ip=2%23x%0D%0A%01%20%41");
  // The printed answer echoes the input, with its CR LF shown as LF.
  EXPECT_EQ(out_.str(), "所查IP：1&ip=2#x\n\x01 %41\n\n地理位置：美国\n");
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string complaint;
};

class UsageErrors : public QueryCli, public testing::WithParamInterface<UsageCase> {};

// Each usage error exits 2, writes one complaint line plus the help pointer to standard error, and
// prints nothing on standard output.
TEST_P(UsageErrors, SayWhatIsWrongInOneLineAndWhereToLook) {
  EXPECT_EQ(Run(GetParam().args), 2);
  EXPECT_THAT(err_.str(),
              Eq("qirvo-query: " + GetParam().complaint + "\nTry 'qirvo-query --help'.\n"));
  EXPECT_EQ(out_.str(), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    testing::Values(UsageCase{"NoCommand", {}, "no command given"},
                    UsageCase{"UnknownCommand", {"weather"}, "unknown command 'weather'"},
                    UsageCase{"UnknownOption", {"--verbose", "ip"}, "unknown option '--verbose'"},
                    UsageCase{"ServicesWithoutUrl", {"--services"}, "--services needs a value"},
                    UsageCase{"EmptyServices", {"--services=", "ip"},
                              "--services needs an http:// or https:// URL, got ''"},
                    UsageCase{"ServicesUrlForgotten", {"--services", "domain", "example.com"},
                              "--services needs an http:// or https:// URL, got 'domain'"},
                    UsageCase{"ServicesWithoutScheme", {"--services", "127.0.0.1:8080", "ip"},
                              "--services needs an http:// or https:// URL, got '127.0.0.1:8080'"},
                    UsageCase{"JobsZero", {"--jobs", "0", "ip", "-"},
                              "--jobs needs a number from 1 to 32, got '0'"},
                    UsageCase{"JobsTooMany", {"--jobs=33", "ip", "-"},
                              "--jobs needs a number from 1 to 32, got '33'"},
                    UsageCase{"JobsNotANumber", {"--jobs", "4x", "ip", "-"},
                              "--jobs needs a number from 1 to 32, got '4x'"},
                    UsageCase{"TooMany", {"ip", "1.2.3.4", "5.6.7.8"}, "too many arguments"},
                    UsageCase{"OptionAfterTheEnd", {"ip", "--", "1.2.3.4", "--json"},
                              "too many arguments"},
                    UsageCase{"InfoElsewhere", {"ip", "--info"}, "--info goes with locate only"}),
    test::ByName());
// clang-format on

// As users type them: options after the command too; "--" lets an input start with "--".
TEST_F(QueryCli, OptionsMayFollowTheCommand) {
  // An option after the command still applies. After '--', even "--json" is taken as the input, an
  // invalid address, so the exit status is 1.
  EXPECT_EQ(Run({"locate", "10.1.2.3", "--json"}), 0);
  EXPECT_THAT(out_.str(), StartsWith("{\"command\":\"locate\",\"input\":\"10.1.2.3\""));
  EXPECT_EQ(Run({"locate", "--", "--json"}), 1);
  EXPECT_EQ(out_.str(), "错误,不是有效的IP地址！\n");
  EXPECT_EQ(Run({"locate", "--info"}), 0);
}

TEST_F(QueryCli, HelpPrintsTheUsageAndSucceeds) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_THAT(out_.str(), StartsWith("usage: qirvo-query [OPTIONS] COMMAND [INPUT]\n"));
  EXPECT_THAT(out_.str(), HasSubstr("exit status: 0 every lookup answered"));
  EXPECT_THAT(out_.str(), HasSubstr("  domain [NAME]"));
  EXPECT_THAT(out_.str(), HasSubstr("  ip [ADDRESS]"));
  EXPECT_THAT(out_.str(), HasSubstr("  fortune [NUMBER]"));
  EXPECT_THAT(out_.str(), HasSubstr("  freeze [ACCOUNT]"));
}

TEST_F(QueryCli, TheProgramPrintsAndExitsLikeTheFunction) {
  // Runs the built program through popen to check that the real main writes the same bytes and
  // exit status as RunQueryCli.
  const std::string command =
      std::string(QIRVO_QUERY_BINARY) + " --services " + server_.Base() + " domain example.com";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buf[256];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) printed.append(buf, n);
  // pclose returns the wait status, so 0 means the program exited with 0.
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(printed, "所查域名：example.com\n\n所查IP：93.184.216.34\n\n地理位置：美国\n");
}

// The program's exit status and output, with `stdinFrom` as its standard input.
std::pair<int, std::string> RunProgram(const std::string& args, const std::string& stdinFrom) {
  // The shell's '<' makes `stdinFrom` the program's standard input. The pair holds the exit status
  // and what was printed.
  return test::RunCommand(std::string(QIRVO_QUERY_BINARY) + " " + args + " <" + stdinFrom);
}

TEST_F(QueryCli, TheProgramReadsABatchFromAPipeAndExitsThreeWhenItCannot) {
  // mkstemp replaces the six X's and creates the file, so two runs never share a path.
  char path[] = "/tmp/qirvo-batch-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string lines = "8.8.8.8\r\n1.1.1.1";  // CR LF, and no newline at the end
  ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  ::close(fd);
  const auto [code, printed] = RunProgram("--services " + server_.Base() + " ip -", path);
  ::unlink(path);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(printed, "所查IP：8.8.8.8\n\n地理位置：美国\n\n所查IP：1.1.1.1\n\n地理位置：美国\n");
  // The shell can open a directory for input, but reading it fails, so the batch exits 3.
  EXPECT_EQ(RunProgram("ip -", "/").first, 3);  // a folder cannot be read
  // --version needs no input and prints the program's own version line.
  EXPECT_EQ(RunProgram("--version", "/dev/null"),
            std::make_pair(0, std::string("qirvo-query 1.0\n")));
}

TEST_F(QueryCli, ABatchKeepsInputOrderWhateverFinishesFirst) {
  std::string lines;
  std::string expected;
  for (int i = 0; i < 12; ++i) {
    // Line i waits (12 - i) × 25 ms: the first waits 300 ms and the last 25 ms. With 8 jobs, later
    // lines finish first, yet the output must keep input order.
    const std::string input = "wait" + std::to_string((12 - i) * 25);  // the first ends last
    lines += input + "\n";
    expected += "所查IP：" + input + "\n\n地理位置：美国\n";
    // Answers are separated by one empty line, with none after the last.
    if (i < 11) expected += "\n";
  }
  EXPECT_EQ(Run(Services({"--jobs", "8", "ip", "-"}), lines), 0);
  EXPECT_EQ(out_.str(), expected);
}

TEST_F(QueryCli, AnEmptyOrInvalidLineInABatchIsOneMoreLookup) {
  // The empty line and the four-digit number each give a one-line message. The first message
  // follows the multi-line answer after an empty line, and the second follows the first directly.
  EXPECT_EQ(Run(Services({"fortune", "-"}), "12345\n\n1234\n10001\n"), 1);
  // One-line answers follow each other; a longer one is set apart by empty lines.
  EXPECT_EQ(out_.str(),
            "[吉] 顺！\n\n好。\n\n错误,请输入QQ帐号！\n错误,帐号不能少于5字数！\n\n"
            "[吉] 顺！\n\n好。\n");
  // A byte that is not valid UTF-8 is still looked up and answered like a valid account.
  EXPECT_EQ(Run(Services({"freeze", "-"}), "\n10001\n\xC3\n"), 1);
  EXPECT_EQ(out_.str(),
            "请输入QQ帐号！\n查询完毕,你的QQ可以正常登录！\n查询完毕,你的QQ可以正常登录！\n");
  // Empty input means no lookups and no output, and exit 0.
  EXPECT_EQ(Run(Services({"ip", "-"}), ""), 0);  // no lines, no lookups
  EXPECT_EQ(out_.str(), "");
  // Unreadable standard input ends the batch with exit 3 and a message on standard error.
  EXPECT_EQ(Run(Services({"ip", "-"}), std::nullopt), 3);
  EXPECT_THAT(err_.str(), StartsWith("qirvo-query: cannot read standard input"));
}

// Every line of --json output parses back to the exact text and fields of its lookup.
TEST_F(QueryCli, JsonLinesParseBackToTheExactTextAndFields) {
  // Holds characters that JSON must escape, along with one non-ASCII character.
  const std::string tricky = "a\"b\\c\x01\t\u00e9";  // quote, backslash, control bytes
  struct {
    std::vector<std::string> args;
    std::string input;
    nlohmann::json expected;
  } cases[] = {
      {{"domain", "example.com"},
       "example.com",
       {{"command", "domain"},
        {"input", "example.com"},
        {"answered", true},
        {"reason", nullptr},
        {"text", "所查域名：example.com\r\n\r\n所查IP：93.184.216.34\r\n\r\n地理位置：美国"},
        {"fields", {{"domain", "example.com"}, {"ip", "93.184.216.34"}, {"location", "美国"}}}}},
      {{"ip", tricky},
       tricky,
       {{"command", "ip"},
        {"input", tricky},
        {"answered", true},
        {"reason", nullptr},
        {"text", "所查IP：" + tricky + "\r\n\r\n地理位置：美国"},
        {"fields", {{"ip", tricky}, {"location", "美国"}}}}},
      {{"fortune", "12345"},
       "12345",
       {{"command", "fortune"},
        {"input", "12345"},
        {"answered", true},
        {"reason", nullptr},
        {"text", "[吉] 顺！\r\n\r\n好。"},
        {"fields", {{"verdict", "[吉]"}, {"rating", "顺"}, {"explanation", "好。"}}}}},
      {{"freeze", "10001"},
       "10001",
       {{"command", "freeze"},
        {"input", "10001"},
        {"answered", true},
        {"reason", nullptr},
        {"text", "查询完毕,你的QQ可以正常登录！"},
        {"fields", {{"status", "normal"}}}}},
      {{"fortune", ""},
       "",
       {{"command", "fortune"},
        {"input", ""},
        {"answered", false},
        {"reason", "empty-input"},
        {"text", "错误,请输入QQ帐号！"},
        {"fields", nlohmann::json::object()}}},
      {{"version"},
       "",
       {{"command", "version"},
        {"input", ""},
        {"answered", true},
        {"reason", nullptr},
        {"text", "VEXA丶Qirvo - 官方网址:" + server_.Base() +
                     " - 更新时间:2014-2-16 - 目前版本:1.0 - 最新版本:1.1 - "
                     "目前不是最新版本,请到官网下载！"},
        {"fields", {{"running", "1.0"}, {"latest", "1.1"}, {"newest", false}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = Services({"--json"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    Run(args);
    // ASSERT stops this case when the output lacks its newline, before the parse below runs on it.
    ASSERT_THAT(out_.str(), testing::EndsWith("\n"));
    const std::string printed = out_.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);  // one line
    // The JSON text keeps the service's CR LF breaks, where the plain output shows LF.
    EXPECT_EQ(nlohmann::json::parse(out_.str()), c.expected);
  }
}

TEST_F(QueryCli, JsonLinesOfABatchKeepOrderAndSurviveInvalidInput) {
  // wait80 is answered last but printed first. The empty line and the non-UTF-8 line each still
  // get an object of their own.
  EXPECT_EQ(Run(Services({"--json", "--jobs", "3", "ip", "-"}), "wait80\n\n\xFF\"\nwait1\n"), 1);
  std::istringstream lines(out_.str());
  std::vector<nlohmann::json> parsed;
  for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[0]["input"], "wait80");
  EXPECT_EQ(parsed[1]["answered"], false);
  EXPECT_EQ(parsed[1]["text"], "错误,请输入IP地址！");
  EXPECT_EQ(parsed[2]["input"], "\uFFFD\"");  // not UTF-8: shown, not refused
  EXPECT_EQ(parsed[3]["input"], "wait1");
}

}  // namespace
}  // namespace qirvo
