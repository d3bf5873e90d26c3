#include "audio/ThreadTickClock.h"

#include <sys/prctl.h>

#include <algorithm>
#include <system_error>

#include "audio/SignalsBlocked.h"
#include "audio/TickEpoch.h"
#include "sound/TickGrid.h"

namespace zarnobel {

ThreadTickClock::ThreadTickClock() : epoch_(tickEpochNanos()) {}

ThreadTickClock::~ThreadTickClock() {
    halt();
}

void ThreadTickClock::halt() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
        running_ = false;
    }
    wake_.notify_one();
    stepped_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ThreadTickClock::attach(TickTarget& target) {
    const std::lock_guard lock(mutex_);
    target_ = &target;
}

// A run still under way is one its target has ended (the player starts only once its own run
// is over): the new run replaces it, from its own first tick. A start during a step is counted,
// so that the step, if it is going idle, does not undo it.
std::uint64_t ThreadTickClock::start() {
    const std::lock_guard lock(mutex_);
    if (target_ == nullptr || quitting_) {
        return currentTick_.load(std::memory_order_acquire);
    }
    ++starts_;
    nextTick_ = firstTickOfARun();
    startThread();
    running_ = true;
    wake_.notify_one();
    return nextTick_;
}

void ThreadTickClock::awaitTick(std::uint64_t tick) {
    std::unique_lock lock(mutex_);
    const TimePoint begins = tickTime(tick);
    while (running_) {
        if (nextTick_ <= tick) {
            stepped_.wait(lock);  // a step due by then is still to run
        } else if (std::chrono::steady_clock::now() < begins) {
            stepped_.wait_until(lock, begins);
        } else {
            return;
        }
    }
}

// The thread starts with the first tune, so that a start draws its first screen without it; it
// catches up at once on the ticks its start took.
void ThreadTickClock::startThread() {
    if (thread_.joinable()) {
        return;
    }
    try {
        thread_ = threadWithoutSignals([this] { run(); });
    } catch (const std::system_error& failure) {
        throw std::system_error(failure.code(), "cannot start the tick clock");
    }
}

void ThreadTickClock::awaitTick() {
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = stepsRun_;
    stepped_.wait(lock, [&] { return stepsRun_ != seen || !running_; });
}

TickClock::TimePoint ThreadTickClock::tickTime(std::uint64_t tick) const {
    return TimePoint(std::chrono::nanoseconds(epoch_ + tickStartNanos(tick)));
}

// The tick nearest to now, so that a run starts at most half a tick before or after its start;
// a tick already stepped, or being stepped, is never stepped again.
std::uint64_t ThreadTickClock::firstTickOfARun() const {
    return std::max(nearestTickAtNanos(monotonicNanos() - epoch_), unsteppedTick_);
}

std::uint64_t ThreadTickClock::nowTick() const {
    return tickAtNanos(monotonicNanos() - epoch_);
}

// A thread that is late for its next step has not settled the sound beyond that step's tick: a
// switch-off stamped now goes no further, so that nothing sounds on for longer than its ticks.
std::uint64_t ThreadTickClock::currentTick() const {
    const std::lock_guard lock(mutex_);
    const std::uint64_t stepped = currentTick_.load(std::memory_order_acquire);
    if (!running_ || stepping_) {
        return stepped;
    }
    return std::max(stepped, std::min(nowTick(), nextTick_));
}

void ThreadTickClock::run() {
    // The kernel may otherwise defer each wake-up by up to 50 us to batch it with others.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return running_ || quitting_; });
        if (quitting_) {
            return;
        }
        tickWhileRunning(lock);
    }
}

// Sleeps until the next step is due, unless a start moves the run meanwhile.
void ThreadTickClock::tickWhileRunning(std::unique_lock<std::mutex>& lock) {
    while (running_) {
        const std::uint64_t tick = nextTick_;
        const TimePoint due = tickTime(tick);
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        step(tick, lock);
    }
}

void ThreadTickClock::step(std::uint64_t tick, std::unique_lock<std::mutex>& lock) {
    const std::uint64_t startsBefore = starts_;
    TickTarget& target = *target_;
    unsteppedTick_ = tick + 1;
    stepping_ = true;
    // Stored before the step, so that a switch-off stamped while it runs is never earlier than a
    // tone it starts.
    currentTick_.store(tick, std::memory_order_release);
    lock.unlock();
    const bool more = target.tickStep(tick);
    const std::uint64_t next = more ? target.nextStepTick(tick) : tick + 1;
    lock.lock();
    stepping_ = false;
    ++stepsRun_;
    // A start that came while the step ran begins a run of its own, with none of the late ticks
    // owed to the run that ended.
    if (starts_ == startsBefore) {
        nextTick_ = std::max(next, tick + 1);
        running_ = more;
    } else {
        running_ = true;
    }
    stepped_.notify_all();
}

}  // namespace zarnobel
