/*
 * Runs a target's ticks in the caller's own flow, with time and sleep passed in as functions.
 * After start has set the first tick, the waits run what is due, sleep towards the next change and
 * run what came due meanwhile. Only start and step move nextTick_, and never back.
 */
#include "web/SteppedTickClock.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "sound/TickGrid.h"

namespace zarnobel {

SteppedTickClock::SteppedTickClock(Now now, SleepUntil sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

std::uint64_t SteppedTickClock::start() {
    if (running_ || halted_ || target_ == nullptr) {
        return nextTick_;
    }
    running_ = true;
    // A restart within a tick already done must not step it twice: with tick 7 done and now
    // nearest to 7, the run starts at 8.
    nextTick_ = std::max(nearestTickAtNanos(now_()), nextTick_);
    return nextTick_;
}

void SteppedTickClock::awaitTick(std::uint64_t tick) {
    runDueTicks();
    while (running_ && nextTick_ <= tick) {
        sleepTowards(tickStartNanos(tick));
        runDueTicks();
    }
}

void SteppedTickClock::awaitTick() {
    if (!running_) {
        return;
    }
    const std::uint64_t before = nextTick_;
    runDueTicks();
    while (running_ && nextTick_ == before) {
        sleepTowards(std::numeric_limits<std::int64_t>::max());
        runDueTicks();
    }
}

// Sleeps until the next change, the wake limit or `latest`, whichever comes first, but not
// before the next tick.
void SteppedTickClock::sleepTowards(std::int64_t latest) {
    std::int64_t until = std::min(nextChangeNanos(), latest);
    if (wakeLimit_) {
        if (const std::optional<std::int64_t> limit = wakeLimit_()) {
            until = std::min(until, now_() + *limit);
        }
    }
    // A wake limit already past would otherwise end the sleep with no tick due, and the waiting
    // loop would spin.
    sleepUntil_(std::max(until, tickStartNanos(nextTick_)));
}

void SteppedTickClock::runDueTicks() {
    const std::uint64_t due = tickAtNanos(now_());
    while (running_ && nextTick_ <= due && step()) {
    }
}

bool SteppedTickClock::step() {
    currentTick_ = nextTick_++;
    running_ = target_->tickStep(currentTick_);
    return running_;
}

std::int64_t SteppedTickClock::nextChangeNanos() const {
    // The steps before the target's next change only count down: they run late, with it.
    const std::uint64_t next = nextTick_ == 0 ? 0 : target_->nextStepTick(nextTick_ - 1);
    // With tick 7 done and the next change at 20, the sleep lasts until 20 and ticks 8 to 20 then
    // run in one go.
    return tickStartNanos(std::max(next, nextTick_));
}

std::optional<std::int64_t> SteppedTickClock::nanosToNextChange() const {
    if (!running_) {
        return std::nullopt;
    }
    return nextChangeNanos() - now_();
}

void SteppedTickClock::halt() {
    // Stays set, so a later start leaves the clock idle.
    halted_ = true;
    running_ = false;
}

}  // namespace zarnobel
