// SPDX-License-Identifier: MIT
// Shows what the product-site feed brings: the slideshow in its frame, the version in the
// status line.
#pragma once

#include <functional>
#include <memory>

#include "core/network.h"
#include "core/services.h"
#include "feed/slideshow.h"
#include "shell/window_controls.h"

class QObject;

namespace qirvo {

// Wires the slideshow to its controls; the function returned starts the feed's tasks, whose
// results are applied on `owner`'s thread while `owner` lives.
std::function<void()> ShowFeed(const WindowControls& controls, std::shared_ptr<Network> net,
                               const Services& services, SlidePeriods periods, QObject* owner);

// The slideshow of the pictures the program carries, for a window that fetches nothing.
void ShowBuiltInSlides(const WindowControls& c, SlidePeriods periods, QObject* owner);

}  // namespace qirvo
