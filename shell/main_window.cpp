// SPDX-License-Identifier: MIT
#include "shell/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include "feed/version_check.h"
#include "lookups/ip_query.h"
#include "lookups/qq_fortune.h"
#include "lookups/qq_login_limit.h"
#include "shell/controls/line_edit_box.h"
#include "shell/controls/page_container.h"
#include "shell/controls/text_edit_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/feed_view.h"
#include "shell/lookup_worker.h"
#include "shell/text_boundary.h"
#include "shell/texts.h"
#include "shell/window_layout.h"

namespace qirvo {

MainWindow::MainWindow(Services services, std::shared_ptr<Network> network, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(std::move(services)),
      network_(std::move(network)),
      byName_(BuildControls(this)),
      controls_(WindowControls::From(byName_)),
      worker_(std::make_unique<LookupWorker>()) {
  setWindowTitle(QString::fromUtf8(kProductName));
  setFixedSize(788, 469);
  setAttribute(Qt::WA_OpaquePaintEvent);
  controls_.status->SetText(FromText(StatusChecking(services_)));
  SetSkin(0);
  WireFrame();
  const Lookup lookups[kQueryCount] = {LookupDomain, LookupIp, LookupQqFortune, CheckQqLoginLimit};
  for (int q = 0; q < kQueryCount; ++q) WireQuery(controls_.queries[q], lookups[q]);
}

// Whatever the lookups and feed tasks still wait for is abandoned: no one is left to show it.
MainWindow::~MainWindow() {
  network_->Abandon();
  if (pendingLookups_ > 0) QApplication::restoreOverrideCursor();
}

void MainWindow::StartFeed(SlidePeriods periods) {
  ShowFeed(controls_, network_, services_, periods, this);
}

void MainWindow::WireFrame() {
  for (int page = 0; page < static_cast<int>(controls_.navigation.size()); ++page)
    connect(controls_.navigation[page], &TransparentLabel::pressed, this,
            [this, page] { ShowPage(page); });
  connect(controls_.minimise, &TransparentLabel::pressed, this, &MainWindow::Minimise);
  // Ends the event loop; the program entry then ends the process at once.
  connect(controls_.close, &TransparentLabel::pressed, this, [] { QCoreApplication::exit(0); });
}

void MainWindow::WireQuery(const QueryControls& query, Lookup lookup) {
  auto run = [this, lookup, query] { RunQuery(lookup, query); };
  connect(query.press, &TransparentLabel::pressed, this, run);
  // Enter in the input box does exactly what the press does, for keyboard users.
  connect(query.input, &QLineEdit::returnPressed, this, run);
}

void MainWindow::RunQuery(Lookup lookup, const QueryControls& query) {
  if (pendingLookups_++ == 0) QApplication::setOverrideCursor(Qt::BusyCursor);
  // The input is read now, at the press; the lookup itself runs on the worker. The job
  // holds what it needs by value, so it may outlive the window.
  worker_->Post([lookup, input = ToText(query.input->text()), net = network_, services = services_,
                 window = QPointer(this), target = QPointer(query.result)] {
    const QString shown = FromText(lookup(input, *net, services));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window, target, shown] {
          if (!window) return;
          if (target) target->setPlainText(shown);
          window->LookupDone();
        },
        Qt::QueuedConnection);
  });
}

void MainWindow::LookupDone() {
  if (--pendingLookups_ == 0) QApplication::restoreOverrideCursor();
}

void MainWindow::ShowPage(int n) {
  SetSkin(n);
  controls_.pages->SetCurrentPage(n);
}

int MainWindow::CurrentPage() const { return controls_.pages->CurrentPage(); }

void MainWindow::SetSkin(int n) {
  if (n < 0 || n >= static_cast<int>(skins_.size())) return;
  // Skins are decoded when first shown, so start-up pays for the home skin only.
  QPixmap& skin = skins_[static_cast<size_t>(n)];
  if (skin.isNull()) skin.load(QStringLiteral(":/skins/skin%1.jpg").arg(n));
  skin_ = n;
  update();
}

void MainWindow::Minimise() {
  // A window restored by the task bar may still carry the minimised flag; clear it, or
  // the second request would change nothing.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap& skin = skins_[static_cast<size_t>(skin_)];
  p.setRenderHint(QPainter::SmoothPixmapTransform);  // for high-density screens
  if (skin.isNull())
    p.fillRect(rect(), palette().color(QPalette::Button));
  else
    p.drawTiledPixmap(rect(), skin);
}

void MainWindow::showEvent(QShowEvent*) {
  if (created_) return;
  created_ = true;
  OnWindowCreated();
}

void MainWindow::OnWindowCreated() {
  if (onCreated_) onCreated_(*this);  // the background tasks
  SetSkin(0);
}

}  // namespace qirvo
