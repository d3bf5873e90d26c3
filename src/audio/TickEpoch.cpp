/*
 * Reads the monotonic clock as one nanosecond count, pins the epoch, and sleeps to absolute
 * deadlines.
 */
#include "audio/TickEpoch.h"

#include <cerrno>
#include <ctime>

#include "sound/TickGrid.h"

namespace zarnobel {

std::int64_t monotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * nanosPerSecond + now.tv_nsec;
}

std::int64_t tickEpochNanos() {
    // Initialised once even when threads race to the first call; later calls return the same
    // instant.
    static const std::int64_t epoch = monotonicNanos();
    return epoch;
}

void sleepUntilMonotonic(std::int64_t nanos) {
    const timespec deadline{.tv_sec = static_cast<time_t>(nanos / nanosPerSecond),
                            .tv_nsec = static_cast<long>(nanos % nanosPerSecond)};
    // A signal handler may interrupt the sleep; as the deadline is absolute, sleeping again adds
    // no delay.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace zarnobel
