// The periodic clock that drives the tune player: 2,048 / 1,193,180 s a tick.
#pragma once

#include <chrono>
#include <cstdint>

#include "sound/ToneClock.h"

namespace zarnobel {

inline constexpr std::int64_t tickNumerator = 2048;  // seconds per tick, as a fraction
inline constexpr std::int64_t tickDenominator = toneClockHz;

// What the clock drives at its ticks while it runs.
class TickTarget {
  public:
    virtual ~TickTarget() = default;
    // Runs the tick step for tick number `tick`; returns false when the clock is to go idle.
    virtual bool tickStep(std::uint64_t tick) = 0;
    // After a step of `tick` that kept the clock running: the next tick whose step changes
    // anything. A clock may leave out the steps before it, which change nothing.
    [[nodiscard]] virtual std::uint64_t nextStepTick(std::uint64_t tick) const { return tick + 1; }
};

class TickClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~TickClock() = default;
    virtual void attach(TickTarget& target) = 0;
    // Begins a run: the tick step runs from the tick it returns on, the next tick or one that
    // began at most half a tick ago. Running already for a run its target has ended without a
    // step saying so (a stop): the new run replaces it.
    // Called with the player's lock held; it must not call back into the target.
    virtual std::uint64_t start() = 0;
    // Blocks until tick `tick` has begun and every step due by then has run, or the clock is
    // idle. A manual clock runs the ticks up to it itself.
    virtual void awaitTick(std::uint64_t tick) = 0;
    // When tick `tick` begins; for a clock whose ticks run only when asked, a time long past.
    [[nodiscard]] virtual TimePoint tickTime(std::uint64_t tick) const = 0;
    // The number of the latest tick, for stamping a switch-off outside the tick step.
    [[nodiscard]] virtual std::uint64_t currentTick() const = 0;
    // Stops for good: once it returns, no tick step runs again and start does nothing. Lets the
    // target be destroyed before the clock. Not to be called from a tick step.
    virtual void halt() = 0;
};

}  // namespace zarnobel
