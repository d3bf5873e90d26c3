// The tick grid: where tick n starts, in nanoseconds and in samples, counted from the tick epoch.
// Tick n starts at exactly n * 2048 / 1193180 s; every conversion works from that fraction, so
// no rounding error accumulates however long the program runs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "console/TimeUnits.h"
#include "sound/TickClock.h"

namespace zarnobel {

namespace tick_grid_detail {

// Ticks in one whole cycle of the grid, and its length in seconds: tickDenominator ticks last
// exactly tickNumerator seconds. Splitting a value into whole cycles and a remainder keeps every
// product below 2^63.
inline constexpr std::int64_t cycleTicks = tickDenominator;
inline constexpr std::int64_t cycleSeconds = tickNumerator;

constexpr std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

}  // namespace tick_grid_detail

// The first whole nanosecond at or after the start of `tick`.
constexpr std::int64_t tickStartNanos(std::uint64_t tick) {
    using namespace tick_grid_detail;
    const auto cycles = static_cast<std::int64_t>(tick / cycleTicks);
    const auto rest = static_cast<std::int64_t>(tick % cycleTicks);
    const std::int64_t restNanos = rest * cycleSeconds * nanosPerSecond;
    return cycles * cycleSeconds * nanosPerSecond + (restNanos + cycleTicks - 1) / cycleTicks;
}

// The latest tick that has started at `nanos` after the epoch (tick 0 before the epoch).
constexpr std::uint64_t tickAtNanos(std::int64_t nanos) {
    using namespace tick_grid_detail;
    const std::int64_t cycleNanos = cycleSeconds * nanosPerSecond;
    const std::int64_t elapsed = std::max<std::int64_t>(nanos, 0);
    const std::int64_t ticks =
        elapsed / cycleNanos * cycleTicks + elapsed % cycleNanos * cycleTicks / cycleNanos;
    return static_cast<std::uint64_t>(ticks);
}

// The tick whose start lies nearest to `nanos` after the epoch: the latest that has started if
// it started at most half a tick ago, else the next one.
constexpr std::uint64_t nearestTickAtNanos(std::int64_t nanos) {
    return tickAtNanos(nanos + tickStartNanos(1) / 2);
}

// The sample nearest to the start of `tick`, at `rate` samples per second (halves upward).
constexpr std::int64_t tickSample(std::uint64_t tick, std::int64_t rate) {
    using namespace tick_grid_detail;
    const auto cycles = static_cast<std::int64_t>(tick / cycleTicks);
    const auto rest = static_cast<std::int64_t>(tick % cycleTicks);
    const std::int64_t restSamples =
        (2 * rest * cycleSeconds * rate + cycleTicks) / (2 * cycleTicks);
    return cycles * cycleSeconds * rate + restSamples;
}

// The sample under way at `nanos` after the epoch, at `rate` samples per second; negative before
// the epoch.
constexpr std::int64_t sampleAtNanos(std::int64_t nanos, std::int64_t rate) {
    using namespace tick_grid_detail;
    const std::int64_t seconds = floorDiv(nanos, nanosPerSecond);
    const std::int64_t rest = nanos - seconds * nanosPerSecond;
    return seconds * rate + rest * rate / nanosPerSecond;
}

}  // namespace zarnobel
