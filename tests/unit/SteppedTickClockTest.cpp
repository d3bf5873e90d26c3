// The page's tick clock on a time the test sets: steps run from the program's waits and from a
// page timer, each late one with its own number, none skipped and none run twice, and a tune
// keeps its ticks as on the manual clock.
#include "web/SteppedTickClock.h"

#include <gtest/gtest.h>

#include <cstdint>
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

struct PageTime {
    std::int64_t nanos = 0;
    int sleeps = 0;
};

SteppedTickClock clockOn(PageTime& time) {
    return SteppedTickClock([&time] { return time.nanos; },
                            [&time](std::int64_t until) {
                                ++time.sleeps;
                                time.nanos = std::max(time.nanos, until);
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
