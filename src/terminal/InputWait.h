// The terminal display's one way to sleep: until input or its end arrives, or a wake byte (a
// resize, a continue), or a deadline.
#pragma once

#include <optional>

#include "console/DisplayEvents.h"

namespace zarnobel {

// Waits until inputFd or wakeFd is readable or has ended, or `until` has come (nothing: no limit).
// A descriptor of -1 is left out.
void awaitInput(int inputFd, int wakeFd, std::optional<DisplayClock::time_point> until);

}  // namespace zarnobel
