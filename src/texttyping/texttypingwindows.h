#pragma once

#include "platform/clock.h"

namespace tpx {

class WindowRegistry;

// Makes the text exercise and its evaluation sheet known to the registry;
// clock is what the exercise's rules read the time from.
void registerTextTypingWindows(WindowRegistry &registry, const Clock &clock = systemClock());

} // namespace tpx
