// SPDX-License-Identifier: MIT
// The messages that more than one lookup writes, each in one place.
#pragma once

#include "core/text.h"

namespace qirvo {

// The online check failed.
const Text& OfflineMessage();
// The page could not be fetched or made no sense.
const Text& RetryMessage();

}  // namespace qirvo
