// The monotonic time base shared by the tick clock and the speaker: tick 0 starts at the epoch,
// so a tick number means the same instant to both.
#pragma once

#include <cstdint>

namespace zarnobel {

// CLOCK_MONOTONIC, in nanoseconds.
std::int64_t monotonicNanos();

// The CLOCK_MONOTONIC instant of tick 0: fixed at the first call, which the first tick clock makes
// when it is constructed.
std::int64_t tickEpochNanos();

// Sleeps until CLOCK_MONOTONIC reads `nanos` (an absolute deadline); returns at once if it has.
void sleepUntilMonotonic(std::int64_t nanos);

}  // namespace zarnobel
