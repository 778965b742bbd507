// SPDX-License-Identifier: MIT
#include "shell/reading_order.h"

#include <QAccessibleWidget>

#include "shell/controls/page_container.h"
#include "shell/controls/picture_box.h"

namespace qirvo {
namespace {

// Qt keeps siblings in stacking order, topmost last; the window's table lists them topmost
// first, which is also the order in which they are read (captions left to right, a label
// before its box). Children are offered in the table's order.
class TableOrderAccessible : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;

  QAccessibleInterface* child(int index) const override {
    const int n = childCount();
    return index < 0 || index >= n ? nullptr : QAccessibleWidget::child(n - 1 - index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int i = QAccessibleWidget::indexOfChild(child);
    return i < 0 ? i : childCount() - 1 - i;
  }
};

bool IsPage(const QObject* o) {
  return o->isWidgetType() && qobject_cast<const PageContainer*>(o->parent());
}

QAccessibleInterface* MakeTableOrderAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("qirvo::MainWindow"))
    return new TableOrderAccessible(static_cast<QWidget*>(object), QAccessible::Window);
  if (className == QLatin1String("qirvo::PictureBox") ||
      (className == QLatin1String("QWidget") && IsPage(object)))
    return new TableOrderAccessible(static_cast<QWidget*>(object), QAccessible::Client);
  return nullptr;
}

}  // namespace

void InstallReadingOrder() {
  static const bool installed = (QAccessible::installFactory(MakeTableOrderAccessible), true);
  (void)installed;
}

}  // namespace qirvo
