// SPDX-License-Identifier: MIT
// The reference: a bare Qt window of our window's size, frameless and centred like ours,
// with one label of Chinese text.
#include <QLabel>
#include <QScreen>

#include "bench/window_probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::FramelessWindowHint);
  window.setFixedSize(788, 469);
  QLabel label(QStringLiteral("VEXA丶Qirvo 网站域名 IP查询"), &window);
  label.move(20, 20);
  window.move(window.screen()->availableGeometry().center() - window.rect().center());
  if (!qirvo::bench::Arrange(&window, argc, argv)) return 2;
  window.show();
  return app.exec();
}
