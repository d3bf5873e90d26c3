// When play returns, on the real tick clock, for tunes started from an idle clock: against the
// moment the tune's own ticks give (the tick count up to its return, at 2048 / 1193180 s a tick).
// late_ms is each run's return minus that moment; its median, min and max are the figures (goal
// within +-1 ms), and the mean of within_1ms is the share of runs within them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>
#include <vector>

#include "audio/SilentSpeaker.h"
#include "audio/ThreadTickClock.h"
#include "shell/Tunes.h"
#include "sound/TunePlayer.h"

namespace zarnobel {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until the tune has sounded out and the clock has had time to go idle.
void awaitIdle(const TunePlayer& player) {
    while (!player.silent()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void playFromIdle(benchmark::State& state, std::string_view tune, int ticksToReturn) {
    const double baselineMs = ticksToReturn * 2048.0 / 1193.180;
    ThreadTickClock clock;
    SilentSpeaker speaker;
    TunePlayer player(clock, speaker);
    double elapsedMs = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        player.play(tune);
        const std::chrono::duration<double> elapsed = Clock::now() - begin;
        state.SetIterationTime(elapsed.count());
        elapsedMs = elapsed.count() * 1000;
        state.PauseTiming();
        awaitIdle(player);
        state.ResumeTiming();
    }
    player.stop();
    clock.halt();
    state.counters["returns_ms"] = elapsedMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["late_ms"] = elapsedMs - baselineMs;
    state.counters["within_1ms"] = std::abs(elapsedMs - baselineMs) <= 1.0 ? 1 : 0;
}

double spread(const std::vector<double>& values) {
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return *highest - *lowest;
}

double lowest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double highest(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

// Each tune is played 20 times, once a run, and reported by its median, extremes and spread.
void twentyRunsEach(benchmark::internal::Benchmark* runs) {
    runs->UseManualTime()
        ->Iterations(1)
        ->Repetitions(20)
        ->ComputeStatistics("spread", spread)
        ->ComputeStatistics("min", lowest)
        ->ComputeStatistics("max", highest)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// 201 ticks for menuTune, 227 for introTune.
BENCHMARK_CAPTURE(playFromIdle, menuTune, menuTune, 201)->Apply(twentyRunsEach);
BENCHMARK_CAPTURE(playFromIdle, introTune, introTune, 227)->Apply(twentyRunsEach);

}  // namespace
}  // namespace zarnobel

BENCHMARK_MAIN();
