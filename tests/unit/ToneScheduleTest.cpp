// The page's speaker as a schedule of oscillators: each tone of a tune starts and stops at the
// audio clock's time of its ticks, a latency behind, at its pitch; silence starts none.
#include "web/ToneSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ManualClock.h"
#include "shell/Tunes.h"
#include "sound/TickGrid.h"
#include "sound/TunePlayer.h"

namespace zarnobel {
namespace {

struct Oscillator {
    double frequency;
    double start;
    double stop = -1;  // not stopped yet
};

constexpr double latencySeconds = 0.08;

double tickSeconds(std::uint64_t tick) {
    return latencySeconds + static_cast<double>(tickStartNanos(tick)) / 1e9;
}

// The tune on the manual clock, both as the tone generator's calls and as the schedule.
struct Played {
    std::vector<ToneEvent> calls;
    std::vector<Oscillator> oscillators;
};

Played play(std::string_view tune) {
    Played played;
    RecordingToneGenerator recorder;
    ToneSchedule schedule(
        latencySeconds,
        [&](const OscillatorStart& start) {
            played.oscillators.push_back({start.frequency, start.atSeconds});
        },
        [&](double at) { played.oscillators.back().stop = at; });
    struct Both : ToneGenerator {
        Both(ToneGenerator& a, ToneGenerator& b) : first(a), second(b) {}
        void startTone(std::uint16_t divisor, std::uint64_t tick) override {
            first.startTone(divisor, tick);
            second.startTone(divisor, tick);
        }
        void switchOff(std::uint64_t tick) override {
            first.switchOff(tick);
            second.switchOff(tick);
        }
        ToneGenerator& first;
        ToneGenerator& second;
    } both(recorder, schedule);
    ManualClock clock;
    TunePlayer player(clock, both);
    player.play(tune);
    clock.runUntilIdle();
    played.calls = recorder.events();
    return played;
}

// Each tone the player starts becomes one oscillator, from its tick to the next call's.
TEST(ToneSchedule, EachToneIsOneOscillatorAtItsTicksAndPitch) {
    for (const std::string_view tune : {introTune, menuTune, errorTune, acceptTune}) {
        SCOPED_TRACE(tune);
        const Played played = play(tune);
        std::vector<Oscillator> expected;
        for (std::size_t at = 0; at < played.calls.size(); ++at) {
            const ToneEvent& call = played.calls[at];
            if (!expected.empty() && expected.back().stop < 0) {
                expected.back().stop = tickSeconds(call.tick);
            }
            if (call.kind == ToneEvent::Kind::startTone && call.divisor > silenceDivisor) {
                expected.push_back({1'193'180.0 / call.divisor, tickSeconds(call.tick)});
            }
        }
        ASSERT_EQ(played.oscillators.size(), expected.size());
        for (std::size_t at = 0; at < expected.size(); ++at) {
            SCOPED_TRACE(at);
            EXPECT_DOUBLE_EQ(played.oscillators[at].frequency, expected[at].frequency);
            EXPECT_DOUBLE_EQ(played.oscillators[at].start, expected[at].start);
            EXPECT_DOUBLE_EQ(played.oscillators[at].stop, expected[at].stop);
        }
    }
}

// A rest at the silence divisor sounds nothing: the tone before it stops, none starts.
TEST(ToneSchedule, SilenceStartsNoOscillator) {
    std::vector<Oscillator> oscillators;
    ToneSchedule schedule(
        0.0,
        [&](const OscillatorStart& start) {
            oscillators.push_back({start.frequency, start.atSeconds});
        },
        [&](double at) { oscillators.back().stop = at; });
    schedule.startTone(1139, 10);
    schedule.startTone(silenceDivisor, 20);
    schedule.switchOff(30);
    ASSERT_EQ(oscillators.size(), 1u);
    EXPECT_DOUBLE_EQ(oscillators[0].stop, static_cast<double>(tickStartNanos(20)) / 1e9);
}

}  // namespace
}  // namespace zarnobel
