// SPDX-License-Identifier: MIT
#include "shell/application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "core/network.h"
#include "netmodule/offline_answers.h"
#include "shell/baked_pictures.h"
#include "shell/main_window.h"
#include "shell/network_module.h"
#include "shell/texts.h"
#include "shell/window_layout.h"
#include "shell/window_options.h"

namespace qirvo {

void PrepareApplication() {
  // "宋体" and SimSun are Windows fonts; a Ming-style face has the same look, and the
  // Chinese sans faces keep the text readable where it is missing too.
  const QStringList song = {"AR PL UMing CN", "AR PL UMing TW", "WenQuanYi Micro Hei",
                            "Noto Serif CJK SC"};
  QFont::insertSubstitutions(kSongFamily, song);
  QFont::insertSubstitutions("SimSun", song);
  // Most desktop UI fonts hold no Chinese; naming a Chinese face as the first stand-in
  // spares fontconfig's fallback search for every label at the first paint.
  QFont::insertSubstitution(QApplication::font().family(), "WenQuanYi Micro Hei");
  // The task bar wants a small icon; the large ones are for launchers and come from the
  // icon theme.
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(BakedImage("icon"))));
  QApplication::setApplicationName("qirvo");
  QApplication::setApplicationDisplayName(QString::fromUtf8(kProductName));
  QGuiApplication::setDesktopFileName("io.github.vexa.Qirvo");
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect whole = screen->geometry();
  window->move(whole.x() + (whole.width() - window->width()) / 2,
               whole.y() + (whole.height() - window->height()) / 2);
}

MainWindow* OpenQirvo(const Services& services, std::function<void(MainWindow&)> onCreated) {
  auto* window = new MainWindow(services, OpenModuleNetwork(services.probe));
  window->SetOnCreated(std::move(onCreated));
  CentreOnScreen(window);
  window->show();
  return window;
}

namespace {

// The network of a window that must not use one.
class NoNetwork : public Network {
 public:
  Bytes Fetch(const Text&) override { return {}; }
  bool IsOnline() override { return false; }
};

}  // namespace

MainWindow* OpenQirvoOffline(const Services& services,
                             const std::shared_ptr<const OfflineAnswers>& answers) {
  auto* window = new MainWindow(services, std::make_shared<NoNetwork>());
  window->AnswerOffline(answers);
  window->SetOnCreated([](MainWindow& w) { w.ShowBuiltInSlides(); });
  CentreOnScreen(window);
  window->show();
  return window;
}

int RunQirvoFromCommandLine(int& argc, char** argv) {
  const auto parsed = ParseWindowArguments(argc, argv, std::cout, std::cerr);
  if (const int* code = std::get_if<int>(&parsed)) return *code;
  const WindowOptions& options = std::get<WindowOptions>(parsed);
  if (!options.offline)
    RunQirvo(argc, argv, options.services, [](MainWindow& window) { window.StartFeed(); });
  std::shared_ptr<const OfflineAnswers> answers =
      OpenModuleOfflineAnswers(options.dns);  // no Qt thread yet
  QApplication app(argc, argv);
  PrepareApplication();
  OpenQirvoOffline(options.services, answers);
  ExecAndEnd();
}

void RunQirvo(int& argc, char** argv, const Services& services,
              std::function<void(MainWindow&)> onCreated) {
  QApplication app(argc, argv);
  PrepareApplication();
  OpenQirvo(services, std::move(onCreated));
  ExecAndEnd();
}

void ExecAndEnd() {
  const int code = QApplication::exec();
  std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
  // _Exit skips the leak check that a normal exit runs; sanitizer builds still want it.
  __lsan_do_leak_check();
#endif
  std::_Exit(code);
}

}  // namespace qirvo
