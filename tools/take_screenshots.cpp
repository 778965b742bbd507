// SPDX-License-Identifier: MIT
// Renders each page of the window, with real answers from the emulator, into a folder
// (make screenshots writes docs/screenshots/).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <memory>

#include "core/network.h"
#include "shell/application.h"
#include "shell/controls/line_edit_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/main_window.h"
#include "tools/services_emulator.h"

namespace {

// Runs Qt events in 20 ms slices until done is true or 10 seconds have passed. On timeout it
// returns anyway, so the pictures may show unfinished pages.
void WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qirvo::PrepareApplication();
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
  out.mkpath(".");
  qirvo::ServicesEmulator emulator;
  const auto services = qirvo::Services::At(emulator.Base());
  qirvo::MainWindow window(services, std::make_shared<qirvo::CurlNetwork>(services.probe));
  window.SetOnCreated([](qirvo::MainWindow& w) { w.StartFeed(); });
  window.show();

  const auto& controls = window.Controls();
  // One typed input for each query page, in page order. Each address and name here is one the
  // emulator's location table answers.
  const char* typed[qirvo::kQueryCount] = {"www.qq.com", "8.8.8.8", "12345", "10001"};
  for (int q = 0; q < qirvo::kQueryCount; ++q) {
    controls.queries[q].input->setText(QString::fromUtf8(typed[q]));
    // Emitting pressed starts each lookup as a click would, so all four run together against the
    // emulator.
    emit controls.queries[q].press->pressed();
  }
  auto* status = controls.status;
  // The shots wait for three things: no lookup pending, a status text that no longer ends in
  // "...", and the slide picture loaded.
  WaitUntil([&] {
    return window.PendingLookups() == 0 && !status->Text().endsWith("...") &&
           controls.slideLoading->isHidden();
  });

  // One file name for each of pages 0 to 4, in ShowPage order.
  const char* names[] = {"home", "ip-query", "fortune", "freeze", "extract-ip"};
  for (int page = 0; page < 5; ++page) {
    window.ShowPage(page);
    QApplication::processEvents();
    const QPixmap shot = window.grab();
    const QString density =
        shot.devicePixelRatio() > 1 ? QString("@%1x").arg(shot.devicePixelRatio()) : "";
    shot.save(out.filePath(QString("%1%2.png").arg(names[page], density)));
  }
  return 0;
}
