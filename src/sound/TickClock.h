// The periodic clock that drives the tune player: 2,048 / 1,193,180 s a tick.
#pragma once

#include <cstdint>

#include "sound/ToneClock.h"

namespace zarnobel {

inline constexpr std::int64_t tickNumerator = 2048;  // seconds per tick, as a fraction
inline constexpr std::int64_t tickDenominator = toneClockHz;

// What the clock drives at every tick while it runs.
class TickTarget {
  public:
    virtual ~TickTarget() = default;
    // Runs the tick step for tick number `tick`; returns false when the clock is to go idle.
    virtual bool tickStep(std::uint64_t tick) = 0;
    // How many of the next tick steps only count down, with nothing to be seen until the step
    // after them: a clock may run them late, together with that step. 0: every step matters.
    [[nodiscard]] virtual std::uint64_t quietTicks() const { return 0; }
};

class TickClock {
  public:
    virtual ~TickClock() = default;
    virtual void attach(TickTarget& target) = 0;
    // Idle to running: the tick step runs from the next tick on, or from one that began at most
    // half a tick ago. Running already: no change.
    // Called with the player's lock held; it must not call back into the target.
    virtual void start() = 0;
    // Blocks until at least one more tick step has run, or the clock is idle.
    // A manual clock runs one tick step itself.
    virtual void awaitTick() = 0;
    // The number of the latest tick, for stamping a switch-off outside the tick step.
    [[nodiscard]] virtual std::uint64_t currentTick() const = 0;
    // Stops for good: once it returns, no tick step runs again and start does nothing. Lets the
    // target be destroyed before the clock. Not to be called from a tick step.
    virtual void halt() = 0;
};

}  // namespace zarnobel
