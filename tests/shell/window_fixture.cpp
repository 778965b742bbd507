// SPDX-License-Identifier: MIT
#include "tests/shell/window_fixture.h"

#include <QApplication>
#include <chrono>
#include <thread>

#include "core/charset.h"
#include "shell/application.h"

namespace qirvo::test {

// An input starting with "slow" holds the reply in 5 ms sleeps until `releaseSlow` is set or
// `slowDelayMs` has passed; the delay is read on each request, so a test can change it before
// pressing.
ServicesServer::ServicesServer() {
  server_ = std::make_unique<HttpServer>([this](httplib::Server& s) {
    s.Get("/", [](const auto&, auto& res) { res.set_content("home", "text/html"); });
    auto delayIfSlow = [this](const std::string& input) {
      if (!input.starts_with("slow")) return;
      const auto until =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(slowDelayMs.load());
      while (!releaseSlow && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // Everything after "ip=" in the target is URL-decoded and echoed, so "ip=slow%20x" comes back
    // as "slow x".
    s.Get("/today.asp", [this, delayIfSlow](const httplib::Request& req, httplib::Response& res) {
      ++pageRequests_;
      // Echo the input exactly as it came over the wire.
      const std::string ip =
          httplib::detail::decode_url(req.target.substr(req.target.find("ip=") + 3), false);
      delayIfSlow(ip);
      // The page is GBK-encoded, with a fixed address and the echoed input inside the spans.
      res.set_content(Gbk("<p>所查IP地址是：<span class=\"bred\">93.184.216.34</span>，&nbsp;属于："
                          "<span class=\"bred\">美国 ") +
                          ip + "</span></p>",
                      "text/html");
    });
    s.Get("/msn.asp", [this](const auto&, auto& res) {
      ++pageRequests_;
      res.set_content(Gbk("<p><span class=\"bred\">[吉]</span><span class=\"bblue\">顺</span>"
                          "</p>\r\n<p>好。</p>"),
                      "text/html");
    });
    s.Get("/cn2/login_limit/limit_detail_v2", [this](const auto&, auto& res) {
      ++pageRequests_;
      res.set_content("<p>请输入不能登录的帐号</p>", "text/html");
    });
  });
}

// By default the window uses CurlNetwork with the services' probe address.
WindowTest::WindowTest()
    : WindowTest([](const Services& s) { return std::make_shared<CurlNetwork>(s.probe); }) {}

WindowTest::WindowTest(const std::function<std::shared_ptr<Network>(const Services&)>& network) {
  // Drags counted here never move the window through the platform; returning true tells the mover
  // that the move was handled.
  WindowMover::SetSystemMove([this](QWindow*) {
    ++systemMoves_;
    return true;
  });
  const Services services = Services::At(services_.Base());
  window_ = std::make_unique<MainWindow>(services, network(services));
  // The window is shown centred on the screen, and each test starts only once the window is
  // exposed.
  CentreOnScreen(window_.get());
  window_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

// The window is destroyed while the counting hook is still installed; then the hook is cleared, so
// the next test starts with the platform's own move.
WindowTest::~WindowTest() {
  window_.reset();
  WindowMover::SetSystemMove({});
}

QPoint WindowTest::CentreOf(const char* name) const {
  auto* w = qobject_cast<QWidget*>(window_->ControlNamed(QString::fromUtf8(name)));
  EXPECT_NE(w, nullptr) << name;
  return CentreOf(w);
}

// The centre of the control's own rectangle, mapped into window coordinates.
QPoint WindowTest::CentreOf(const QWidget* control) const {
  return control->mapTo(window_.get(), control->rect().center());
}

// The events go to the native window, not the widget, so Qt delivers them to the topmost control
// under the point.
void WindowTest::PressAt(QPoint windowPoint) const {
  QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, windowPoint);
  QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, windowPoint);
}

// Polls until the window reports no pending lookups, and returns false if `timeoutMs` runs out
// first.
bool WindowTest::WaitForLookups(int timeoutMs) const {
  return QTest::qWaitFor([this] { return window_->PendingLookups() == 0; }, timeoutMs);
}

}  // namespace qirvo::test
