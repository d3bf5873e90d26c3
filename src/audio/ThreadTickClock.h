// The real tick clock: a thread of its own that runs the tick step at every tick of the grid,
// on absolute CLOCK_MONOTONIC deadlines, and sleeps without wake-ups while idle. The grid is
// fixed when the clock is made; the thread starts with the first tune.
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
    // From idle, the first tick step runs for the grid tick nearest to now (at once if that tick
    // has begun), but never for a tick already stepped; a late thread catches up on missed ticks
    // at once, each with its own number. The first start starts the thread, and throws
    // std::system_error where it cannot.
    void start() override;
    void awaitTick() override;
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
    std::condition_variable wake_;     // the thread waits here while idle
    std::condition_variable stepped_;  // awaitTick waits here
    TickTarget* target_ = nullptr;
    bool running_ = false;
    bool quitting_ = false;
    std::uint64_t nextTick_ = 0;
    std::uint64_t stepsRun_ = 0;
    std::uint64_t starts_ = 0;
    std::uint64_t startedAtTick_ = 0;  // the first tick of the latest start's run
    std::uint64_t unsteppedTick_ = 0;  // the first tick no step has run for
    bool restarted_ = false;           // a step going idle was kept running by a start
    std::atomic<std::uint64_t> currentTick_{0};
    std::thread thread_;
};

}  // namespace zarnobel
