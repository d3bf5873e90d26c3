// The tick clock of a page, which has no threads: the tick steps run in the program's own flow,
// from its waits (awaitTick) and from a page timer while the program is suspended (runDueTicks).
// Each step that comes late runs with its own number; none is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "sound/TickClock.h"

namespace zarnobel {

class SteppedTickClock final : public TickClock {
  public:
    // Nanoseconds since tick 0 began.
    using Now = std::function<std::int64_t()>;
    // Gives control back until the time (nanoseconds since tick 0) has come: the page suspends.
    using SleepUntil = std::function<void(std::int64_t)>;

    SteppedTickClock(Now now, SleepUntil sleepUntil);

    void attach(TickTarget& target) override { target_ = &target; }
    // From idle, the run starts at the grid tick nearest to now, never at one already stepped.
    std::uint64_t start() override;
    // Runs the ticks that are due; where none is, sleeps until the next one and runs it.
    void awaitTick();
    // Runs the ticks up to `tick`, as awaitTick does one by one.
    void awaitTick(std::uint64_t tick) override;
    // The ticks run only from the program's own waits: a time long past.
    [[nodiscard]] TimePoint tickTime(std::uint64_t) const override { return {}; }
    [[nodiscard]] std::uint64_t currentTick() const override { return currentTick_; }
    void halt() override;

    // Runs every tick that is due by now, each with its own number.
    void runDueTicks();
    [[nodiscard]] bool running() const { return running_; }
    // How long until the next tick is due, in nanoseconds (0 or less: due now); nothing while
    // the clock is idle.
    [[nodiscard]] std::optional<std::int64_t> nanosToNextTick() const;

  private:
    // Steps tick nextTick_; false once the clock has gone idle or halted.
    bool step();

    Now now_;
    SleepUntil sleepUntil_;
    TickTarget* target_ = nullptr;
    bool running_ = false;
    bool halted_ = false;
    std::uint64_t nextTick_ = 0;
    std::uint64_t currentTick_ = 0;
};

}  // namespace zarnobel
