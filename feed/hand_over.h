// SPDX-License-Identifier: MIT
// Results made on a thread of their own, handed to the objects that show them.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <utility>

namespace qirvo {

// Runs `apply` on the application's thread if `owner` still exists then. The application
// object outlives every owner, so it is a safe place to post to from any thread.
template <typename Owner, typename F>
void HandOver(const QPointer<Owner>& owner, F apply) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [owner, apply = std::move(apply)] {
        if (owner) apply();
      },
      Qt::QueuedConnection);
}

}  // namespace qirvo
