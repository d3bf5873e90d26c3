// When play returns, on the real tick clock, for tunes started from an idle clock: against the
// moment the tune's own ticks give (the tick count up to its return, at 2048 / 1193180 s a tick).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

void playFromIdle(benchmark::State& state, std::string_view tune, double baselineMs) {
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
    state.counters["ratio"] = elapsedMs / baselineMs;
}

double spread(const std::vector<double>& values) {
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return *highest - *lowest;
}

// Each tune is played 20 times, once a run, and reported by its median and spread.
void twentyRunsEach(benchmark::internal::Benchmark* runs) {
    runs->UseManualTime()
        ->Iterations(1)
        ->Repetitions(20)
        ->ComputeStatistics("spread", spread)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// 201 ticks for menuTune, 227 for introTune.
BENCHMARK_CAPTURE(playFromIdle, menuTune, menuTune, 345.0)->Apply(twentyRunsEach);
BENCHMARK_CAPTURE(playFromIdle, introTune, introTune, 389.6)->Apply(twentyRunsEach);

}  // namespace
}  // namespace zarnobel

BENCHMARK_MAIN();
