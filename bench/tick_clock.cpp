// The real tick clock over five seconds: the rate of its tick steps against the grid's 582.607 a
// second, how late the latest step ran, and the CPU that the clock takes while the player is idle
// against the goal of 0.1 % of wall time (with the share while it ticks for comparison).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>

#include "audio/SilentSpeaker.h"
#include "audio/ThreadTickClock.h"
#include "audio/TickEpoch.h"
#include "shell/Tunes.h"
#include "sound/TickGrid.h"
#include "sound/TunePlayer.h"

namespace zarnobel {
namespace {

constexpr double gridTicksPerSecond = static_cast<double>(tickDenominator) / tickNumerator;
constexpr double idleCpuGoalPercent = 0.1;
constexpr auto measuredSpan = std::chrono::seconds(5);

// Counts steps and keeps the first and last step's time and the worst lateness.
class StepCounter : public TickTarget {
  public:
    bool tickStep(std::uint64_t tick) override {
        const std::int64_t now = monotonicNanos() - tickEpochNanos();
        const std::lock_guard lock(mutex_);
        first_ = steps_ == 0 ? now : first_;
        last_ = now;
        const std::int64_t lateness = now - tickStartNanos(tick);
        worstLateness_ = std::max(worstLateness_, lateness);
        caughtUp_ += lateness > tickStartNanos(1) ? 1 : 0;
        ++steps_;
        return !stopping_;
    }
    void stop() {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    double stepsPerSecond() const {
        const std::lock_guard lock(mutex_);
        return static_cast<double>(steps_ - 1) * nanosPerSecond /
               static_cast<double>(last_ - first_);
    }
    // Steps that ran more than a tick late, in a catch-up after the thread woke late.
    double caughtUp() const {
        const std::lock_guard lock(mutex_);
        return static_cast<double>(caughtUp_);
    }
    double worstLatenessMicros() const {
        const std::lock_guard lock(mutex_);
        return static_cast<double>(worstLateness_) / 1000;
    }

  private:
    mutable std::mutex mutex_;
    std::uint64_t steps_ = 0;
    std::int64_t first_ = 0;
    std::int64_t last_ = 0;
    std::int64_t worstLateness_ = 0;
    std::uint64_t caughtUp_ = 0;
    bool stopping_ = false;
};

void TickRate(benchmark::State& state) {
    StepCounter counter;
    ThreadTickClock clock;
    clock.attach(counter);
    for (auto _ : state) {
        clock.start();
        std::this_thread::sleep_for(measuredSpan);
        counter.stop();
        clock.awaitTick();
        state.SetIterationTime(std::chrono::duration<double>(measuredSpan).count());
    }
    clock.halt();
    const double rate = counter.stepsPerSecond();
    state.counters["steps_per_s"] = rate;
    state.counters["baseline_per_s"] = gridTicksPerSecond;
    state.counters["ratio"] = rate / gridTicksPerSecond;
    state.counters["worst_late_us"] = counter.worstLatenessMicros();
    state.counters["caught_up"] = counter.caughtUp();
}

double processCpuSeconds() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
}

// The share of one CPU that the whole process takes over `span` while `during` runs.
template <typename Action>
double cpuSharePercent(std::chrono::duration<double> span, Action during) {
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    during();
    std::this_thread::sleep_until(wallBefore + span);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    return (processCpuSeconds() - cpuBefore) / wall.count() * 100;
}

void IdleCpu(benchmark::State& state) {
    ThreadTickClock clock;
    SilentSpeaker speaker;
    TunePlayer player(clock, speaker);
    double idlePercent = 0;
    double tickingPercent = 0;
    for (auto _ : state) {
        player.play(menuTune);  // the clock has run and gone idle, as between the program's tunes
        while (!player.silent()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        idlePercent = cpuSharePercent(measuredSpan, [] {});
        tickingPercent =
            cpuSharePercent(std::chrono::seconds(1), [&] { player.play("MBT32L1O0CCCC"); });
        player.stop();
        state.SetIterationTime(std::chrono::duration<double>(measuredSpan).count());
    }
    clock.halt();
    state.counters["idle_cpu_pct"] = idlePercent;
    state.counters["goal_pct"] = idleCpuGoalPercent;
    state.counters["ratio"] = idlePercent / idleCpuGoalPercent;
    state.counters["ticking_cpu_pct"] = tickingPercent;
}

BENCHMARK(TickRate)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(IdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zarnobel

BENCHMARK_MAIN();
