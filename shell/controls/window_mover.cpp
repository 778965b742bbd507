// SPDX-License-Identifier: MIT
#include "shell/controls/window_mover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace qirvo {
namespace {

bool AskWindowManager(QWindow* w) { return w && w->startSystemMove(); }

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
