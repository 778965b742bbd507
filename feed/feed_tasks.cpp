// SPDX-License-Identifier: MIT
#include "feed/feed_tasks.h"

#include <pthread.h>

#include <thread>

#include "feed/hand_over.h"
#include "feed/version_check.h"

namespace qirvo {
namespace {

// Named, so the tasks can be told apart in a debugger or a process listing.
void NameThisTask(const char* name) { pthread_setname_np(pthread_self(), name); }

void RunSlides(const std::shared_ptr<Network>& net, const Services& services,
               const FeedReceivers& to) {
  NameThisTask("qirvo-slides");
  // Both downloads run on this thread, then the result is posted to the owner's thread, and the
  // lambda holds its own copy of `to`.
  HandOver(to.owner, [slides = LoadSlides(*net, services), to] { to.slidesLoaded(slides); });
}

void RunVersionCheck(const std::shared_ptr<Network>& net, const Services& services,
                     const FeedReceivers& to) {
  NameThisTask("qirvo-version");
  // Only the status text is handed over, copied into the posted lambda.
  HandOver(to.owner, [status = CheckVersion(*net, services).text, to] { to.statusKnown(status); });
}

}  // namespace

void StartFeedTasks(std::shared_ptr<Network> net, const Services& services,
                    const FeedReceivers& receivers) {
  // Each thread gets its own copies of services and receivers and shares ownership of net; nothing
  // joins the threads.
  std::thread(RunSlides, net, services, receivers).detach();
  std::thread(RunVersionCheck, std::move(net), services, receivers).detach();
}

}  // namespace qirvo
