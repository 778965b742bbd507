// SPDX-License-Identifier: MIT
// The two start-up tasks that fetch from the product's site.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/network.h"
#include "core/services.h"
#include "feed/slides.h"

namespace qirvo {

// Where the tasks hand their results: each function runs on the thread of `owner`, and
// only while `owner` still exists.
struct FeedReceivers {
  QPointer<QObject> owner;
  std::function<void(const Slides&)> slidesLoaded;
  std::function<void(const Text&)> statusKnown;  // the status line, in GBK
};

// Starts the slide downloads and the version check, each on a thread of its own. Nothing
// waits for them.
void StartFeedTasks(std::shared_ptr<Network> net, const Services& services,
                    const FeedReceivers& receivers);

}  // namespace qirvo
