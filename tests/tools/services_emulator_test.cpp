// SPDX-License-Identifier: MIT
// The emulator plays every outcome the README's demo table promises.
#include "tools/services_emulator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/query_cli.h"
#include "tests/support/by_name.h"
#include "tests/support/run_command.h"

namespace qirvo {
namespace {

using test::PrintTo;

// command follows "--services URL". text is the window's text with CR LF breaks, and answered
// chooses the expected exit status: 0 when true, 1 when false.
struct DemoCase {
  const char* name;
  std::vector<std::string> command;
  std::string text;  // the window's text
  bool answered;
};

class DemoTable : public testing::TestWithParam<DemoCase> {
 protected:
  // One emulator serves every case of the suite. It is created before the first case and deleted
  // after the last, so cases share its state.
  static void SetUpTestSuite() { emulator_ = new ServicesEmulator(); }
  static void TearDownTestSuite() { delete emulator_; }
  static ServicesEmulator* emulator_;
};
ServicesEmulator* DemoTable::emulator_ = nullptr;

TEST_P(DemoTable, ShowsItsOutcome) {
  std::vector<std::string> args = {"--services", emulator_->Base()};
  args.insert(args.end(), GetParam().command.begin(), GetParam().command.end());
  std::ostringstream out, err;
  EXPECT_EQ(RunQueryCli(args, {}, out, err), GetParam().answered ? 0 : 1);
  // Erasing each CR turns every CR LF into LF; for example "a\r\n\r\nb" becomes "a\n\nb", to which
  // the final LF is then added.
  std::string printed = GetParam().text;  // as a terminal gets it: line breaks as LF
  for (size_t at; (at = printed.find("\r\n")) != std::string::npos;) printed.erase(at, 1);
  EXPECT_EQ(out.str(), printed + "\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoTable,
    testing::Values(
        DemoCase{"Domain", {"domain", "www.qq.com"},
                 "所查域名：www.qq.com\r\n\r\n所查IP：183.3.226.35\r\n\r\n地理位置：广东省深圳市 电信", true},
        DemoCase{"DomainUnknown", {"domain", "bogus.cn"}, "错误,无效的域名无效的IP地址！", false},
        DemoCase{"DomainIsAnAddress", {"domain", "8.8.8.8"}, "错误,无效的域名无效的IP地址！", false},
        DemoCase{"DomainUnresolvable", {"domain", "nowhere.test"}, "错误,该地址无法解析为Ip！", false},
        DemoCase{"Ip", {"ip", "114.114.114.114"},
                 "所查IP：114.114.114.114\r\n\r\n地理位置：江苏省南京市 信风网络科技有限公司", true},
        DemoCase{"IpInvalid", {"ip", "0.0.0.0"}, "错误,无效的IP地址！", false},
        DemoCase{"Fortune", {"fortune", "12345"},
                 "凶吉：[凶] 波折重重！\r\n\r\n此数偏凶，宜守不宜攻，谨慎行事可保平安。", true},
        DemoCase{"FreezeFine", {"freeze", "10001"}, "查询完毕,你的QQ可以正常登录！", true},
        DemoCase{"FreezeBarred", {"freeze", "10004"}, "查询完毕,你的QQ号不能正常登录！", true},
        DemoCase{"FreezeNoSuchAccount", {"freeze", "123"}, "错误,你输入的QQ号不存在！", false}),
    test::ByName());
// clang-format on

// The program's exit status and what it wrote to stderr and stdout.
std::pair<int, std::string> RunServices(const std::string& args) {
  // 2>&1 sends stderr into the same pipe, so the text returned holds both streams in the order
  // they were written.
  return test::RunCommand(std::string(QIRVO_SERVICES_BINARY) + " " + args + " 2>&1");
}

TEST(ServicesProgram, RefusesAPortInUseAndAnswersHelp) {
  ServicesEmulator first;
  // The port is the text after the last ':' of Base(); the first emulator still holds it when the
  // program is asked to bind it.
  const std::string port = first.Base().substr(first.Base().rfind(':') + 1);
  EXPECT_EQ(RunServices("--port " + port),
            std::make_pair(1, "qirvo-services: port " + port + " is in use\n"));
  const auto [code, help] = RunServices("--help");
  EXPECT_EQ(code, 0);
  EXPECT_THAT(help, testing::StartsWith("usage: qirvo-services [--port N]\n"));
  // An unknown option is a usage error, exit 2.
  EXPECT_EQ(RunServices("--bogus").first, 2);
}

}  // namespace
}  // namespace qirvo
