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

void ThreadTickClock::start() {
    const std::lock_guard lock(mutex_);
    if (target_ == nullptr || quitting_) {
        return;
    }
    // Counted even while running: a tick step that is just going idle must not undo this start.
    ++starts_;
    startedAtTick_ = firstTickOfARun();
    if (running_) {
        return;
    }
    startThread();
    running_ = true;
    nextTick_ = startedAtTick_;
    wake_.notify_one();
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

// The tick nearest to now, so that a run starts at most half a tick before or after its start;
// a tick already stepped, or being stepped, is never stepped again.
std::uint64_t ThreadTickClock::firstTickOfARun() const {
    return std::max(nearestTickAtNanos(monotonicNanos() - epoch_), unsteppedTick_);
}

std::uint64_t ThreadTickClock::nowTick() const {
    return tickAtNanos(monotonicNanos() - epoch_);
}

std::uint64_t ThreadTickClock::currentTick() const {
    return currentTick_.load(std::memory_order_acquire);
}

void ThreadTickClock::run() {
    // The kernel may otherwise defer each tick's wake-up by up to 50 us to batch it with others.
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

void ThreadTickClock::tickWhileRunning(std::unique_lock<std::mutex>& lock) {
    std::uint64_t tick = nextTick_;
    while (running_) {
        lock.unlock();
        sleepUntilMonotonic(epoch_ + tickStartNanos(tick));
        const std::uint64_t due = std::max(tick, nowTick());
        lock.lock();
        while (tick <= due && running_) {
            step(tick++, lock);
            if (restarted_) {  // a new run, from the first tick of its start
                restarted_ = false;
                tick = std::max(tick, startedAtTick_);
                break;
            }
        }
    }
}

void ThreadTickClock::step(std::uint64_t tick, std::unique_lock<std::mutex>& lock) {
    const std::uint64_t startsBefore = starts_;
    TickTarget& target = *target_;
    unsteppedTick_ = tick + 1;
    lock.unlock();
    // Stored before the step, so that a switch-off stamped while it runs is never earlier than a
    // tone it starts.
    currentTick_.store(tick, std::memory_order_release);
    const bool more = target.tickStep(tick);
    lock.lock();
    ++stepsRun_;
    if (!more) {
        // Idle, unless a start came while the step ran; that start begins a run of its own, with
        // none of the late ticks owed to the run that ended.
        if (starts_ == startsBefore) {
            running_ = false;
        } else {
            restarted_ = true;
        }
    }
    stepped_.notify_all();
}

}  // namespace zarnobel
