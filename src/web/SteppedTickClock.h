// The tick clock of a page, which has no threads: the tick steps run in the program's own flow,
// from its waits (awaitTick) and from a page timer while the program is suspended (runDueTicks).
// Each step that comes late runs with its own number; none is skipped. The page sleeps over the
// steps that only count down (a tune's tone or rest), so it wakes once a tone, not once a tick.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "sound/TickClock.h"

namespace zarnobel {

class SteppedTickClock final : public TickClock {
  public:
    // Nanoseconds since tick 0 began.
    using Now = std::function<std::int64_t()>;
    // Gives control back until the time (nanoseconds since tick 0) has come: the page suspends.
    using SleepUntil = std::function<void(std::int64_t)>;
    // How long from now (nanoseconds) until the clock's owner wants the program back during a
    // wait of awaitTick (the display's blink); nothing: not before the next change.
    using WakeLimit = std::function<std::optional<std::int64_t>()>;

    SteppedTickClock(Now now, SleepUntil sleepUntil);

    void attach(TickTarget& target) override { target_ = &target; }
    // From idle, the run starts at the grid tick nearest to now, never at one already stepped.
    std::uint64_t start() override;
    // Runs the ticks that are due; where none is, sleeps until the next tick whose step changes
    // something (or the wake limit, if sooner) and runs the ticks due by then.
    void awaitTick();
    // Runs the ticks up to `tick`, sleeping as awaitTick does but never past the tick's start.
    void awaitTick(std::uint64_t tick) override;
    // The ticks run only from the program's own waits: a time long past.
    [[nodiscard]] TimePoint tickTime(std::uint64_t) const override { return {}; }
    [[nodiscard]] std::uint64_t currentTick() const override { return currentTick_; }
    void halt() override;

    // Runs every tick that is due by now, each with its own number.
    void runDueTicks();
    [[nodiscard]] bool running() const { return running_; }
    // How long until the next tick whose step changes something is due, in nanoseconds (0 or
    // less: due now); nothing while the clock is idle.
    [[nodiscard]] std::optional<std::int64_t> nanosToNextChange() const;
    void setWakeLimit(WakeLimit wakeLimit) { wakeLimit_ = std::move(wakeLimit); }

  private:
    // Steps tick nextTick_; false once the clock has gone idle or halted.
    bool step();
    // The start of the next tick whose step changes something, in nanoseconds since tick 0.
    [[nodiscard]] std::int64_t nextChangeNanos() const;
    void sleepTowards(std::int64_t latest);

    Now now_;
    SleepUntil sleepUntil_;
    WakeLimit wakeLimit_;
    TickTarget* target_ = nullptr;
    bool running_ = false;
    bool halted_ = false;
    std::uint64_t nextTick_ = 0;
    std::uint64_t currentTick_ = 0;
};

}  // namespace zarnobel
