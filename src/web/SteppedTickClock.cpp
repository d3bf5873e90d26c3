#include "web/SteppedTickClock.h"

#include <algorithm>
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
    nextTick_ = std::max(nearestTickAtNanos(now_()), nextTick_);
    return nextTick_;
}

void SteppedTickClock::awaitTick(std::uint64_t tick) {
    while (running_ && nextTick_ <= tick) {
        awaitTick();
    }
}

void SteppedTickClock::awaitTick() {
    if (!running_) {
        return;
    }
    const std::uint64_t before = nextTick_;
    runDueTicks();
    if (running_ && nextTick_ == before) {
        sleepUntil_(tickStartNanos(nextTick_));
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

std::optional<std::int64_t> SteppedTickClock::nanosToNextTick() const {
    if (!running_) {
        return std::nullopt;
    }
    return tickStartNanos(nextTick_) - now_();
}

void SteppedTickClock::halt() {
    halted_ = true;
    running_ = false;
}

}  // namespace zarnobel
