// The real tick clock: a thread of its own that runs the tick steps on the ticks of the grid, on
// absolute CLOCK_MONOTONIC deadlines. It sleeps from one step that changes anything to the next,
// as its target names them, and without wake-ups while idle; a start wakes it. The grid is fixed
// when the clock is made; the thread starts with the first tune.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "sound/TickClock.h"

namespace zarnobel {

class ThreadTickClock final : public TickClock {
  public:
    ThreadTickClock();
    ~ThreadTickClock() override;
    ThreadTickClock(const ThreadTickClock&) = delete;
    ThreadTickClock& operator=(const ThreadTickClock&) = delete;

    void attach(TickTarget& target) override;
    // The first tick step runs for the grid tick nearest to now (at once if that tick has
    // begun), but never for a tick already stepped; a late thread catches up on missed steps at
    // once, each with its own number. The first start starts the thread, and throws
    // std::system_error where it cannot.
    std::uint64_t start() override;
    void awaitTick(std::uint64_t tick) override;
    // Blocks until at least one more tick step has run, or the clock is idle.
    void awaitTick();
    TimePoint tickTime(std::uint64_t tick) const override;
    // While a step runs, its tick; between the steps of a run, the latest tick begun, up to the
    // next step's.
    std::uint64_t currentTick() const override;

    // Ends the thread for good.
    void halt() override;

  private:
    void startThread();
    void run();
    void tickWhileRunning(std::unique_lock<std::mutex>& lock);
    void step(std::uint64_t tick, std::unique_lock<std::mutex>& lock);
    std::uint64_t nowTick() const;
    std::uint64_t firstTickOfARun() const;

    const std::int64_t epoch_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the thread waits here for its next step, or while idle
    std::condition_variable stepped_;  // awaitTick waits here
    TickTarget* target_ = nullptr;
    bool running_ = false;
    bool quitting_ = false;
    std::uint64_t nextTick_ = 0;  // the tick of the run's next step
    std::uint64_t stepsRun_ = 0;
    std::uint64_t starts_ = 0;
    std::uint64_t unsteppedTick_ = 0;  // the first tick no step has run for
    bool stepping_ = false;
    std::atomic<std::uint64_t> currentTick_{0};  // the latest tick stepped
    std::thread thread_;
};

}  // namespace zarnobel
