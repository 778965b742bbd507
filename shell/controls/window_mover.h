// SPDX-License-Identifier: MIT
// Moves the top-level window while the left button is held, as a title bar would. The move
// starts once the pointer has gone the platform's drag distance: a window manager asked to
// move on the press itself may take the pointer only after a quick tap has ended, and then
// keeps moving the window until the next click.
#pragma once

#include <QPoint>
#include <functional>

class QMouseEvent;
class QWidget;
class QWindow;

namespace qirvo {

class WindowMover {
 public:
  // Asks the window manager to run the move; false when it can't, and we move by hand.
  using SystemMove = std::function<bool(QWindow*)>;
  // For tests; an empty function puts the window manager back.
  static void SetSystemMove(SystemMove move);

  void Press(QWidget* widget, QMouseEvent* event);
  void Move(QMouseEvent* event);
  void Release();

 private:
  QWidget* pressed_ = nullptr;  // the window, while a press may still become a drag
  QPoint pressedAt_;            // global position of that press
  QWidget* window_ = nullptr;   // the window, while we move it by hand
  QPoint grabOffset_;
};

}  // namespace qirvo
