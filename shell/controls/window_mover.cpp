// SPDX-License-Identifier: MIT
#include "shell/controls/window_mover.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace qirvo {
namespace {

// An X11 window manager starts its move from where the pointer is when asked, and Qt can
// only ask after the drag distance: the window would trail the pointer by that much. There
// the window follows the pointer itself and keeps the grip exactly; a Wayland compositor's
// move keeps it.
bool AskWindowManager(QWindow* w) {
  return w && QGuiApplication::platformName() != QLatin1String("xcb") && w->startSystemMove();
}

WindowMover::SystemMove& CurrentSystemMove() {
  static WindowMover::SystemMove move = AskWindowManager;
  return move;
}

}  // namespace

void WindowMover::SetSystemMove(SystemMove move) {
  CurrentSystemMove() = move ? std::move(move) : AskWindowManager;
}

void WindowMover::Press(QWidget* widget, QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  pressed_ = widget->window();
  pressedAt_ = event->globalPosition().toPoint();
  window_ = nullptr;
}

void WindowMover::Move(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return Release();
  const QPoint at = event->globalPosition().toPoint();
  if (window_) return window_->move(at - grabOffset_);
  if (!pressed_ || (at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
  QWidget* top = pressed_;
  pressed_ = nullptr;
  if (CurrentSystemMove()(top->windowHandle())) return;
  window_ = top;  // no window manager to ask: follow the pointer ourselves
  grabOffset_ = pressedAt_ - top->pos();
  window_->move(at - grabOffset_);
}

void WindowMover::Release() {
  pressed_ = nullptr;
  window_ = nullptr;
}

}  // namespace qirvo
