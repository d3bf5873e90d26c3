#include "web/SteppedTickClock.h"

#include <algorithm>
#include <utility>

#include "sound/TickGrid.h"

namespace zarnobel {

SteppedTickClock::SteppedTickClock(Now now, SleepUntil sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void SteppedTickClock::start() {
    if (running_ || halted_ || target_ == nullptr) {
        return;
    }
    running_ = true;
    nextTick_ = std::max(nearestTickAtNanos(now_()), nextTick_);
}

void SteppedTickClock::awaitTick() {
    if (!running_) {
        return;
    }
    const std::uint64_t before = nextTick_;
    runDueTicks();
    while (running_ && nextTick_ == before) {
        std::int64_t until = nextChangeNanos();
        if (wakeLimit_) {
            if (const std::optional<std::int64_t> limit = wakeLimit_()) {
                until = std::min(until, std::max(now_() + *limit, tickStartNanos(nextTick_)));
            }
        }
        sleepUntil_(until);
        runDueTicks();
    }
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
    return tickStartNanos(nextTick_ + target_->quietTicks());
}

std::optional<std::int64_t> SteppedTickClock::nanosToNextChange() const {
    if (!running_) {
        return std::nullopt;
    }
    return nextChangeNanos() - now_();
}

void SteppedTickClock::halt() {
    halted_ = true;
    running_ = false;
}

}  // namespace zarnobel
