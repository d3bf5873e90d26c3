// The page's tick clock on a time the test sets: steps run from the program's waits and from a
// page timer, each late one with its own number, none skipped and none run twice, a tune keeps
// its ticks as on the manual clock, and the page sleeps over the ticks at which nothing changes.
#include "web/SteppedTickClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ManualClock.h"
#include "shell/Tunes.h"
#include "sound/TickGrid.h"
#include "sound/TunePlayer.h"

namespace zarnobel {
namespace {

// Records the ticks it is stepped at; goes idle after `stepsWanted` steps.
struct CountingTarget : TickTarget {
    bool tickStep(std::uint64_t tick) override {
        ticks.push_back(tick);
        return static_cast<int>(ticks.size()) < stepsWanted;
    }
    std::vector<std::uint64_t> ticks;
    int stepsWanted = 1'000'000;
};

// Counts down `quiet` ticks between the steps that change something.
struct QuietTarget : CountingTarget {
    [[nodiscard]] std::uint64_t nextStepTick(std::uint64_t tick) const override {
        return (tick / (quiet + 1) + 1) * (quiet + 1);
    }
    std::uint64_t quiet = 9;
};

struct PageTime {
    std::int64_t nanos = 0;
    int sleeps = 0;
    std::vector<std::int64_t> wakes;
};

SteppedTickClock clockOn(PageTime& time) {
    return SteppedTickClock([&time] { return time.nanos; },
                            [&time](std::int64_t until) {
                                ++time.sleeps;
                                time.nanos = std::max(time.nanos, until);
                                time.wakes.push_back(time.nanos);
                            });
}

TEST(SteppedTickClock, LateStepsRunEachWithItsOwnNumber) {
    PageTime time;
    SteppedTickClock clock = clockOn(time);
    CountingTarget target;
    clock.attach(target);
    clock.start();
    time.nanos = tickStartNanos(10) + 1;  // the page was busy for ten ticks
    clock.runDueTicks();
    EXPECT_EQ(target.ticks, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    clock.runDueTicks();
    EXPECT_EQ(target.ticks.size(), 11u) << "nothing due twice";
    EXPECT_EQ(clock.currentTick(), 10u);
}

TEST(SteppedTickClock, AWaitWithNothingDueSleepsUntilTheNextTick) {
    PageTime time;
    SteppedTickClock clock = clockOn(time);
    CountingTarget target;
    clock.attach(target);
    clock.start();
    clock.awaitTick();  // tick 0 is due at once
    EXPECT_EQ(time.sleeps, 0);
    clock.awaitTick();
    EXPECT_EQ(time.sleeps, 1);
    EXPECT_EQ(time.nanos, tickStartNanos(1));
    EXPECT_EQ(target.ticks, (std::vector<std::uint64_t>{0, 1}));
}

TEST(SteppedTickClock, ARunStartsAtTheNearestTickAndNeverStepsOneTwice) {
    PageTime time;
    SteppedTickClock clock = clockOn(time);
    CountingTarget target;
    target.stepsWanted = 3;
    clock.attach(target);
    time.nanos = tickStartNanos(4) + tickStartNanos(1) * 3 / 4;  // nearer to tick 5
    clock.start();
    time.nanos = tickStartNanos(7);
    clock.runDueTicks();
    EXPECT_EQ(target.ticks, (std::vector<std::uint64_t>{5, 6, 7}));
    EXPECT_FALSE(clock.running()) << "the target went idle";
    target.stepsWanted = 4;
    time.nanos = tickStartNanos(6);  // a start nearest to a tick already stepped
    clock.start();
    time.nanos = tickStartNanos(8);
    clock.runDueTicks();
    EXPECT_EQ(target.ticks, (std::vector<std::uint64_t>{5, 6, 7, 8}));
}

TEST(SteppedTickClock, NothingRunsAfterHalt) {
    PageTime time;
    SteppedTickClock clock = clockOn(time);
    CountingTarget target;
    clock.attach(target);
    clock.start();
    clock.halt();
    time.nanos = tickStartNanos(5);
    clock.runDueTicks();
    clock.start();
    clock.awaitTick();
    EXPECT_TRUE(target.ticks.empty());
}

// Ticks that only count down are run late, in one go with the change after them: one sleep for
// ten steps, each with its own number. A wake limit (the blink) ends the sleep sooner, never
// before the next tick.
TEST(SteppedTickClock, AWaitSleepsOverQuietTicksToTheNextChangeOrTheWakeLimit) {
    PageTime time;
    SteppedTickClock clock = clockOn(time);
    QuietTarget target;
    clock.attach(target);
    clock.start();
    clock.awaitTick();  // tick 0, at once
    EXPECT_EQ(*clock.nanosToNextChange(), tickStartNanos(10));
    clock.awaitTick();
    EXPECT_EQ(time.wakes, std::vector<std::int64_t>{tickStartNanos(10)});
    EXPECT_EQ(target.ticks.size(), 11U);
    EXPECT_EQ(target.ticks.back(), 10U);

    std::int64_t limit = tickStartNanos(3);
    clock.setWakeLimit([&limit]() -> std::optional<std::int64_t> { return limit; });
    clock.awaitTick();
    EXPECT_EQ(time.wakes.back(), tickStartNanos(13)) << "the limit comes before the change";
    EXPECT_EQ(target.ticks.back(), 13U);
    limit = 0;
    clock.awaitTick();
    EXPECT_EQ(time.wakes.back(), tickStartNanos(14)) << "a limit that has come waits one tick";
    clock.setWakeLimit([] { return std::optional<std::int64_t>(); });
    clock.awaitTick();
    EXPECT_EQ(time.wakes.back(), tickStartNanos(20));
    for (std::size_t step = 0; step < target.ticks.size(); ++step) {
        EXPECT_EQ(target.ticks[step], step);
    }
}

// A foreground play returns on the tick it returns on with the manual clock, and the page sleeps
// only to the tune's changes: to each tone and gap, and to the tick before the last note.
TEST(SteppedTickClock, AForegroundPlayReturnsOnItsTickAfterASleepForEachChange) {
    constexpr std::string_view tune = "MFT220O1L12GEGFD";
    ManualClock manual;
    RecordingToneGenerator alone;
    TunePlayer reference(manual, alone);
    reference.play(tune);
    const std::uint64_t returnedAt = manual.currentTick() - alone.events().front().tick;

    PageTime time;
    SteppedTickClock stepped = clockOn(time);
    RecordingToneGenerator speaker;
    TunePlayer player(stepped, speaker);
    player.play(tune);
    EXPECT_EQ(stepped.currentTick() - speaker.events().front().tick, returnedAt);
    EXPECT_EQ(time.wakes.back(), tickStartNanos(stepped.currentTick()));
    // The tune is down to its last note on the fourth note's last tick: a sleep to each of the
    // six changes before it (three gaps, three notes), and one to that tick.
    EXPECT_EQ(time.sleeps, 7);
}

// A tune's tones and gaps last the same ticks on the page's clock as on the manual clock.
TEST(SteppedTickClock, ATuneKeepsItsTicks) {
    const auto tonesOf = [](TickClock& clock, auto&& runToTheEnd) {
        RecordingToneGenerator speaker;
        TunePlayer player(clock, speaker);
        player.play(menuTune);
        runToTheEnd();
        std::vector<ToneEvent> relative = speaker.events();
        for (ToneEvent& event : relative) {
            event.tick -= speaker.events().front().tick;
        }
        return relative;
    };
    ManualClock manual;
    const auto expected = tonesOf(manual, [&] { manual.runUntilIdle(); });
    PageTime time;
    SteppedTickClock stepped = clockOn(time);
    const auto onThePage = tonesOf(stepped, [&] {
        while (stepped.running()) {
            stepped.awaitTick();
        }
    });
    EXPECT_EQ(onThePage, expected);
}

}  // namespace
}  // namespace zarnobel
