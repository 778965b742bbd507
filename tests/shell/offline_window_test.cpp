// SPDX-License-Identifier: MIT
// qirvo --offline: the IP page answers from this machine, the QQ pages say they need the
// network, and not one request reaches the services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTest>
#include <atomic>
#include <filesystem>

#include "shell/application.h"
#include "shell/controls/line_edit_box.h"
#include "shell/controls/text_edit_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/main_window.h"
#include "shell/network_module.h"
#include "tests/support/dns_server.h"
#include "tests/support/isolated_data.h"
#include "tests/support/location_files.h"
#include "tests/support/loopback.h"
#include "tests/support/qt_printers.h"

namespace qirvo {
namespace {

// Points XDG_DATA_HOME at a per-process directory holding a one-range location database, then
// opens the window offline, with its answers served by a local DNS server.
class OfflineWindow : public testing::Test {
 protected:
  OfflineWindow() {
    std::filesystem::create_directories(home_ + "/qirvo");
    test::WriteFile(
        home_ + "/qirvo/city.xdb",
        test::MakeXdb({{"114.114.114.0", "114.114.114.255", "中国|江苏省|南京市|电信|CN"}}, 3, 4));
    ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
    ::setenv("QIRVO_SYSTEM_DATA", (home_ + "/system").c_str(), 1);
    // OpenQirvoOffline hands back a raw window pointer, which `window_` takes over.
    window_.reset(
        OpenQirvoOffline(Services::At(server_.Base()), OpenModuleOfflineAnswers(dns_.Address())));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  // The window is destroyed before its data directory is removed.
  ~OfflineWindow() override {
    window_.reset();
    test::IsolateInstalledData();
    std::filesystem::remove_all(home_);
  }

  // Types into a query's box and presses its button, as a user would.
  QString Ask(Query q, const QString& input) {
    const QueryControls& query = window_->Controls().queries[q];
    // The domain and IP queries share page 1, the fortune query uses page 2, and every other query
    // uses page 3.
    window_->ShowPage(q == kDomainQuery || q == kIpQuery ? 1 : q == kFortuneQuery ? 2 : 3);
    query.input->clear();
    QTest::keyClicks(query.input, input);
    // The press goes to the window handle at the button's centre, so it reaches whichever control
    // lies on top there.
    const QPoint press = query.press->mapTo(window_.get(), query.press->rect().center());
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, press);
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, press);
    // The result is read only after every lookup has finished, waiting up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_->PendingLookups() == 0; }, 10000));
    return query.result->toPlainText();
  }

  // The process id in the path keeps concurrent runs from sharing a directory.
  std::string home_ = testing::TempDir() + "qirvo-offline-" + std::to_string(::getpid());
  std::atomic<int> requests_ = 0;
  test::HttpServer server_{[this](httplib::Server& s) {
    // Counts each request that reaches the server before any routing, then returns Unhandled so
    // the request goes on as usual.
    s.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++requests_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }};
  test::Dnsmasq dns_{{"--host-record=www.nanjing.test,114.114.114.114"}};
  std::unique_ptr<MainWindow> window_;
};

TEST_F(OfflineWindow, AnswersTheIpPageFromThisMachineAndNothingLeavesIt) {
  EXPECT_EQ(Ask(kDomainQuery, "www.nanjing.test"),
            "所查域名：www.nanjing.test\n\n所查IP：114.114.114.114\n\n"
            "地理位置：中国 江苏 南京 电信 AS174（离线数据）");
  EXPECT_EQ(Ask(kIpQuery, "114.114.114.114"),
            "所查IP：114.114.114.114\n\n地理位置：中国 江苏 南京 电信 AS174（离线数据）");
  EXPECT_EQ(Ask(kDomainQuery, "nowhere.nanjing.test"), "错误,该地址无法解析为Ip！");
  EXPECT_EQ(Ask(kIpQuery, "not an address"), "错误,无效的IP地址！");
  EXPECT_EQ(Ask(kFortuneQuery, "12345"), "错误,离线模式下不能查询,此查询需要联网！");
  EXPECT_EQ(Ask(kFreezeQuery, "10001"), "错误,离线模式下不能查询,此查询需要联网！");
  EXPECT_TRUE(window_->Controls().status->Text().contains("离线模式"));
  // Waits 300 ms before the request count is checked, so any late request would be counted.
  QTest::qWait(300);  // anything the window might still send would have arrived by now
  EXPECT_EQ(requests_, 0);
}

}  // namespace
}  // namespace qirvo
