// The terminal display's one way to sleep: until input or its end arrives on one of a few
// descriptors (the keys, a wake byte for a resize or a continue, a file being read), or a deadline.
#pragma once

#include <array>
#include <optional>

#include "console/DisplayEvents.h"

namespace zarnobel {

inline constexpr std::size_t waitedDescriptors = 3;

// Waits until one of fds is readable or has ended, or `until` has come (nothing: no limit), and
// says which are. A descriptor of -1 is left out.
std::array<bool, waitedDescriptors> awaitInput(const std::array<int, waitedDescriptors>& fds,
                                               std::optional<DisplayClock::time_point> until);

}  // namespace zarnobel
