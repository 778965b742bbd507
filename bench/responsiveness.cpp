// SPDX-License-Identifier: MIT
// responsiveness SITE-URL SLOW-URL: the longest the window's event loop goes without
// serving a 5 ms probe timer, while the slideshow cycles (SITE-URL) and domain lookups
// wait 2 s each on a slow server (SLOW-URL); and whether a navigation press made during a
// lookup switched the page at once. Prints "MAX-STALL-MS SWITCHED(0|1)".
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "shell/application.h"
#include "shell/controls/line_edit_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/main_window.h"
#include "shell/network_module.h"

int main(int argc, char** argv) {
  qirvo::UseNetworkModuleAt(QIRVO_NETWORK_MODULE);
  if (argc != 3) {
    std::fprintf(stderr, "usage: responsiveness SITE-URL SLOW-URL\n");
    return 2;
  }
  QApplication app(argc, argv);
  qirvo::PrepareApplication();
  qirvo::Services services = qirvo::Services::At(argv[1]);
  services.ipLocation = qirvo::Services::At(argv[2]).ipLocation;
  auto* window = qirvo::OpenQirvo(services, [](qirvo::MainWindow& w) { w.StartFeed(); });

  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, worst = 0;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    worst = std::max(worst, now - last - 5);
    last = now;
  });
  if (!QTest::qWaitForWindowExposed(window)) return 1;
  last = clock.elapsed();
  probe.start(5);

  bool switched = true;
  const qirvo::WindowControls& controls = window->Controls();
  auto* domain = controls.queries[qirvo::kDomainQuery].input;
  auto* query = controls.queries[qirvo::kDomainQuery].press;
  const int navigation[] = {1, 0};
  for (int round = 0; round < 4; ++round) {
    domain->setText(QStringLiteral("round%1.example").arg(round));
    emit query->pressed();
    QTest::qWait(300);
    const int page = round % 2 == 0 ? 1 : 0;
    emit controls.navigation[navigation[round % 2]]->pressed();
    switched = switched && window->CurrentPage() == page && window->PendingLookups() == 1;
    while (window->PendingLookups() > 0) QTest::qWait(20);
  }
  std::printf("%lld %d\n", static_cast<long long>(worst), switched ? 1 : 0);
  std::fflush(stdout);
  std::_Exit(0);
}
