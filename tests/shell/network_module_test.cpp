// SPDX-License-Identifier: MIT
// The window's network comes from a module loaded on first use: the built module serves
// its lookups, and a module that is missing or broken leaves the window saying the network
// is down, with one line on stderr naming the file, never a crash.
#include "shell/network_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "generated/version.h"
#include "tests/shell/window_fixture.h"

namespace qirvo {
namespace {

using testing::HasSubstr;

// Counts newline characters, so "a\n" gives 1 and text with no final newline gives one less than
// it shows; the stderr checks below rely on this to demand exactly one terminated line.
int LinesOf(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The module built with this program must load and report the same build identity the program was
// compiled with.
TEST(NetworkModule, TheBuiltModuleLoads) {
  std::string error;
  const NetworkModuleEntries* module = LoadNetworkModule(QIRVO_NETWORK_MODULE, &error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_STREQ(module->build, QIRVO_BUILD_IDENTITY);
}

// Each bad file is given both to LoadNetworkModule and to OpenModuleNetwork: the first must refuse
// it with a reason, and the second must still hand back a network that says it is offline.
TEST(NetworkModule, OneThatCannotServeIsRefusedWithItsFileNamedOnce) {
  QTemporaryDir dir;
  const std::string text = dir.filePath("qirvo-network.so").toStdString();
  {
    std::ofstream out(text);
    for (int i = 0; i < 20; ++i) out << "not a shared object\n";
  }
  // The built module cut short, as a failed copy or a full disk leaves it.
  std::ifstream whole(QIRVO_NETWORK_MODULE, std::ios::binary);
  // The whole built module is read into memory so that shortened copies of it can be written.
  const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
  // Writes the first `size` bytes of the module under `name` in the temporary directory;
  // "cut-header" keeps only 20 bytes.
  const auto cut = [&](const char* name, size_t size) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes.substr(0, size);
    return path;
  };
  // Each case pairs a file with a piece of text that the refusal reason must contain.
  const struct {
    std::string path;
    const char* because;
  } cases[] = {
      {cut("cut-1k.so", 1024), "truncated"},
      {cut("cut-tenth.so", bytes.size() / 10), "truncated"},
      {cut("cut-half.so", bytes.size() / 2), "truncated"},
      {cut("cut-header.so", 20), "truncated"},
      {dir.filePath("missing/qirvo-network.so").toStdString(), "No such file"},
      {text, "invalid ELF header"},
      {QIRVO_NOT_A_MODULE, "not a network module of this program"},
      {QIRVO_OTHER_BUILD_MODULE,
       "from another build (" QIRVO_VERSION "+0000000000000000, not " QIRVO_BUILD_IDENTITY ")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Everything both calls write to stderr is captured, so the one-line check covers the loader
    // and the fallback network together.
    testing::internal::CaptureStderr();
    std::string error;
    EXPECT_EQ(LoadNetworkModule(c.path, &error), nullptr);
    // Port 1 on loopback: the network from a refused module must answer offline and return an
    // empty fetch without trying it, and Abandon must still be callable.
    auto net = OpenModuleNetwork("http://127.0.0.1:1/", c.path);
    EXPECT_FALSE(net->IsOnline());
    EXPECT_TRUE(net->Fetch("http://127.0.0.1:1/x").empty());
    net->Abandon();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(error, HasSubstr(c.because));
    // The line on stderr must name the path and repeat the very reason LoadNetworkModule gave.
    EXPECT_THAT(said, HasSubstr("cannot load " + c.path + ": " + error));
    EXPECT_EQ(LinesOf(said), 1) << said;
  }
}

// Builds the fixture's window on a network opened from the given module file, with the services'
// probe address.
class ModuleWindowTest : public test::WindowTest {
 protected:
  explicit ModuleWindowTest(std::string module)
      : WindowTest([module](const Services& s) { return OpenModuleNetwork(s.probe, module); }) {}

  // Runs one domain lookup on page 1 with "example.com" and returns the result box's text once no
  // lookup is pending.
  QString LookUpDomain() {
    window_->ShowPage(1);
    QueryOf(kDomainQuery).input->setText("example.com");
    Press(QueryOf(kDomainQuery).press);
    EXPECT_TRUE(WaitForLookups());
    return QueryOf(kDomainQuery).result->toPlainText();
  }
};

class BuiltModuleWindow : public ModuleWindowTest {
 protected:
  BuiltModuleWindow() : ModuleWindowTest(QIRVO_NETWORK_MODULE) {}
};

// The answer must carry the address that the loopback server's /today.asp page puts in every
// reply.
TEST_F(BuiltModuleWindow, LooksUpThroughTheModule) {
  EXPECT_THAT(LookUpDomain().toStdString(), HasSubstr("93.184.216.34"));
}

class MissingModuleWindow : public ModuleWindowTest {
 protected:
  MissingModuleWindow() : ModuleWindowTest("/nonexistent/qirvo-network.so") {}
};

// With no module file the lookup ends in the window's network error text rather than a crash.
TEST_F(MissingModuleWindow, SaysTheNetworkIsDown) {
  EXPECT_EQ(LookUpDomain(), QStringLiteral("错误,请检查你的网络设置！"));
}

}  // namespace
}  // namespace qirvo
