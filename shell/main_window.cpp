// SPDX-License-Identifier: MIT
#include "shell/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <string>
#include <utility>

#include "feed/hand_over.h"
#include "feed/version_check.h"
#include "lookups/ip_query.h"
#include "lookups/qq_fortune.h"
#include "lookups/qq_login_limit.h"
#include "netmodule/offline_answers.h"
#include "shell/baked_pictures.h"
#include "shell/controls/line_edit_box.h"
#include "shell/controls/page_container.h"
#include "shell/controls/picture_box.h"
#include "shell/controls/text_edit_box.h"
#include "shell/controls/transparent_label.h"
#include "shell/feed_view.h"
#include "shell/lookup_worker.h"
#include "shell/reading_order.h"
#include "shell/text_boundary.h"
#include "shell/texts.h"
#include "shell/window_layout.h"

namespace qirvo {
namespace {

// What waits for the first frame waits at most this long after the window is shown.
constexpr int kFirstFrameLatestMs = 500;

}  // namespace

MainWindow::MainWindow(Services services, std::shared_ptr<Network> network, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(std::move(services)),
      network_(std::move(network)),
      byName_(BuildControls(this)),
      controls_(WindowControls::From(byName_)),
      worker_(std::make_unique<LookupWorker>()) {
  InstallReadingOrder();
  setWindowTitle(QString::fromUtf8(kProductName));
  setFixedSize(788, 469);
  setAttribute(Qt::WA_OpaquePaintEvent);
  controls_.status->SetText(FromText(StatusChecking(services_)));
  SetSkin(0);
  WireFrame();
  WirePageKeys();
  KeepFocusOutOfCoveredControls();
  lookups_ = {LookupDomain, LookupIp, LookupQqFortune, CheckQqLoginLimit};
  for (int q = 0; q < kQueryCount; ++q) WireQuery(q);
}

void MainWindow::ShowBuiltInSlides(SlidePeriods periods) {
  qirvo::ShowBuiltInSlides(controls_, periods, this);
}

void MainWindow::AnswerOffline(const std::shared_ptr<const OfflineAnswers>& answers) {
  const auto needsNetwork = [](const Text&, Network&, const Services&) {
    return OfflineAnswers::NeedsNetwork();
  };
  lookups_ = {[answers](const Text& in, Network&, const Services&) { return answers->Domain(in); },
              [answers](const Text& in, Network&, const Services&) { return answers->Ip(in); },
              needsNetwork, needsNetwork};
  controls_.status->SetText(FromText(OfflineAnswers::Status()));
}

// Whatever the lookups and feed tasks still wait for is abandoned: no one is left to show it.
MainWindow::~MainWindow() {
  network_->Abandon();
  if (pendingLookups_ > 0) QApplication::restoreOverrideCursor();
}

void MainWindow::StartFeed(SlidePeriods periods) {
  AfterFirstFrame(ShowFeed(controls_, network_, services_, periods, this));
}

void MainWindow::WireFrame() {
  for (int page = 0; page < static_cast<int>(controls_.navigation.size()); ++page)
    connect(controls_.navigation[page], &TransparentLabel::pressed, this,
            [this, page] { ShowPage(page); });
  connect(controls_.minimise, &TransparentLabel::pressed, this, &MainWindow::Minimise);
  // Ends the event loop; the program entry then ends the process at once.
  connect(controls_.close, &TransparentLabel::pressed, this, [] { QCoreApplication::exit(0); });
}

void MainWindow::WirePageKeys() {
  const int pages = static_cast<int>(controls_.navigation.size());
  const auto onKeys = [this](std::initializer_list<QKeySequence> keys, auto action) {
    for (const QKeySequence& key : keys)
      connect(new QShortcut(key, this), &QShortcut::activated, this, action);
  };
  for (int page = 0; page < pages; ++page)
    onKeys({QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + page))}, [this, page] { ShowPage(page); });
  onKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         [this, pages] { ShowPage((CurrentPage() + 1) % pages); });
  // X11 reports Ctrl+Shift+Tab as Backtab, which Qt matches as Ctrl+Shift+Tab or as
  // Ctrl+Backtab: binding both would make the key ambiguous, and then nothing happens.
  onKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         [this, pages] { ShowPage((CurrentPage() + pages - 1) % pages); });
}

// Page 4's notice lies over controls of a later version: the mouse cannot reach them, and
// neither may the keyboard.
void MainWindow::KeepFocusOutOfCoveredControls() {
  QWidget* cover = controls_.extractionCover;
  QWidget* page = cover->parentWidget();
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (w == cover || cover->isAncestorOf(w)) continue;
    if (cover->geometry().contains(QRect(w->mapTo(page, QPoint(0, 0)), w->size())))
      w->setFocusPolicy(Qt::NoFocus);
  }
}

void MainWindow::WireQuery(int q) {
  const QueryControls& query = controls_.queries[q];
  auto run = [this, q] { RunQuery(q); };
  connect(query.press, &TransparentLabel::pressed, this, run);
  // Enter in the input box does exactly what the press does, for keyboard users.
  connect(query.input, &QLineEdit::returnPressed, this, run);
}

void MainWindow::RunQuery(int q) {
  const QueryControls& query = controls_.queries[q];
  if (pendingLookups_++ == 0) QApplication::setOverrideCursor(Qt::BusyCursor);
  // The input is read now, at the press; the lookup itself runs on the worker. The job
  // holds what it needs by value, so it may outlive the window.
  worker_->Post([lookup = lookups_[q], input = ToText(query.input->text()), net = network_,
                 services = services_, window = QPointer(this), target = QPointer(query.result)] {
    const QString shown = FromText(lookup(input, *net, services).text);
    HandOver(window, [window, target, shown] {
      if (target) target->setPlainText(shown);
      window->LookupDone();
    });
  });
}

void MainWindow::LookupDone() {
  if (--pendingLookups_ == 0) QApplication::restoreOverrideCursor();
}

void MainWindow::ShowPage(int n) {
  if (n < 0 || n >= controls_.pages->PageCount()) return;
  SetSkin(n);
  controls_.pages->SetCurrentPage(n);
  FocusFirstInput(n);
}

// Keys typed after a switch belong to the page shown; left in a box of a hidden page, they
// would fill it unseen and Enter would run its query.
void MainWindow::FocusFirstInput(int page) {
  if (QWidget* first = controls_.FirstInput(page))
    first->setFocus(Qt::OtherFocusReason);
  else
    setFocus(Qt::OtherFocusReason);
}

int MainWindow::CurrentPage() const { return controls_.pages->CurrentPage(); }

void MainWindow::SetSkin(int n) {
  if (n < 0 || n >= static_cast<int>(skins_.size())) return;
  // The home skin is drawn from the program's read-only pixels (a raster pixmap shares them);
  // another page's skin is put together when that page is first shown.
  QPixmap& skin = skins_[static_cast<size_t>(n)];
  if (skin.isNull()) skin = QPixmap::fromImage(BakedImage("skin" + std::to_string(n)));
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
  // The whole first frame is painted and flushed in this pass; a zero timer runs after it.
  if (!firstFrameDone_) QTimer::singleShot(0, this, &MainWindow::RunAfterFirstFrame);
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
  QTimer::singleShot(kFirstFrameLatestMs, this, &MainWindow::RunAfterFirstFrame);
  OnWindowCreated();
}

void MainWindow::OnWindowCreated() {
  if (onCreated_) onCreated_(*this);  // the background tasks
  SetSkin(0);
}

void MainWindow::AfterFirstFrame(std::function<void()> work) {
  if (firstFrameDone_)
    work();
  else
    afterFirstFrame_.push_back(std::move(work));
}

void MainWindow::RunAfterFirstFrame() {
  if (firstFrameDone_) return;
  firstFrameDone_ = true;
  for (auto& work : std::exchange(afterFirstFrame_, {})) work();
}

}  // namespace qirvo
