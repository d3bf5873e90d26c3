#include "audio/ThreadTickClock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/TickEpoch.h"
#include "sound/TickGrid.h"

namespace zarnobel {
namespace {

struct Step {
    std::uint64_t tick;
    std::int64_t sinceEpoch;  // when the step ran
    std::uint64_t currentTick;
};

// Records every step; `keepRunning` decides each step's answer from the steps run so far.
class RecordingTarget : public TickTarget {
  public:
    explicit RecordingTarget(std::function<bool(std::size_t)> keepRunning)
        : keepRunning_(std::move(keepRunning)) {}

    void watch(const ThreadTickClock& clock) { clock_ = &clock; }

    bool tickStep(std::uint64_t tick) override {
        const std::int64_t now = monotonicNanos() - tickEpochNanos();
        std::size_t count = 0;
        {
            const std::lock_guard lock(mutex_);
            steps_.push_back({tick, now, clock_ ? clock_->currentTick() : 0});
            count = steps_.size();
        }
        return keepRunning_(count);
    }

    std::vector<Step> steps() const {
        const std::lock_guard lock(mutex_);
        return steps_;
    }

  private:
    std::function<bool(std::size_t)> keepRunning_;
    const ThreadTickClock* clock_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Step> steps_;
};

std::int64_t sinceEpoch() {
    return monotonicNanos() - tickEpochNanos();
}

// Lets the clock run until the target has seen `steps` steps, and one more wait for the clock to
// settle. A clock gone idle too early makes every wait return at once, hence the bound.
void awaitSteps(ThreadTickClock& clock, const RecordingTarget& target, std::size_t steps) {
    for (int waits = 0; waits < 1000 && target.steps().size() < steps; ++waits) {
        clock.awaitTick();
    }
    clock.awaitTick();
}

bool stopsAfter(std::size_t count, std::size_t steps) {
    return count < steps;
}

void expectConsecutiveAndNeverEarly(const std::vector<Step>& steps, std::size_t from,
                                    std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        EXPECT_GE(steps[i].sinceEpoch, tickStartNanos(steps[i].tick)) << "step " << i << " early";
        EXPECT_EQ(steps[i].currentTick, steps[i].tick) << "step " << i;
        if (i > from) {
            EXPECT_EQ(steps[i].tick, steps[i - 1].tick + 1) << "step " << i;
        }
    }
}

// Each run begins at the tick of the grid nearest to its start, so that a tune starts at most
// half a tick early or late: a start early in a tick runs from that tick at once, one late in a
// tick from the next. The numbering counts on from there, one number a step; after idle it
// continues in real time.
TEST(ThreadTickClock, RunsOnTheGridFromTheTickNearestToStart) {
    ThreadTickClock clock;
    RecordingTarget target([](std::size_t count) { return count % 10 != 0; });
    target.watch(clock);
    clock.attach(target);
    constexpr std::int64_t startsIntoTheirTick[] = {100'000, 1'500'000};  // of 1,716,421 ns
    std::vector<std::int64_t> beforeStart;
    std::vector<std::int64_t> afterStart;
    for (std::size_t run = 0; run < 2; ++run) {
        const std::uint64_t tick = tickAtNanos(sinceEpoch()) + 2;
        sleepUntilMonotonic(tickEpochNanos() + tickStartNanos(tick) + startsIntoTheirTick[run]);
        beforeStart.push_back(sinceEpoch());
        clock.start();
        afterStart.push_back(sinceEpoch());
        awaitSteps(clock, target, 10 * (run + 1));
        EXPECT_EQ(target.steps().size(), 10 * (run + 1)) << "idle after a step said so";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto steps = target.steps();
    for (std::size_t run = 0; run < 2; ++run) {
        const Step& first = steps[10 * run];
        EXPECT_GE(first.tick, nearestTickAtNanos(beforeStart[run])) << "run " << run;
        EXPECT_LE(first.tick, nearestTickAtNanos(afterStart[run])) << "run " << run;
        EXPECT_GE(first.sinceEpoch, tickStartNanos(first.tick)) << "run " << run;
        for (std::size_t i = 10 * run + 1; i < 10 * (run + 1); ++i) {
            EXPECT_EQ(steps[i].tick, steps[i - 1].tick + 1) << "step " << i;
            EXPECT_GE(steps[i].sinceEpoch, tickStartNanos(steps[i].tick)) << "step " << i;
        }
    }
    EXPECT_EQ(clock.currentTick(), steps.back().tick);
}

// A start in the very tick at which the previous run went idle begins with the next tick: no
// tick is stepped twice, so the stamps the speaker gets never go back.
TEST(ThreadTickClock, NeverStepsATickTwice) {
    ThreadTickClock clock;
    RecordingTarget target([](std::size_t count) { return count != 1 && count < 3; });
    clock.attach(target);
    const std::uint64_t tick = tickAtNanos(sinceEpoch()) + 2;
    sleepUntilMonotonic(tickEpochNanos() + tickStartNanos(tick) + 100'000);
    clock.start();  // a run of one step, at once
    awaitSteps(clock, target, 1);
    clock.start();  // still early in the same tick
    awaitSteps(clock, target, 3);
    const auto steps = target.steps();
    ASSERT_EQ(steps.size(), 3U);
    EXPECT_GT(steps[1].tick, steps[0].tick);
    EXPECT_EQ(steps[2].tick, steps[1].tick + 1);
}

// play appends and starts the clock while the step that empties the queue is deciding to stop;
// that start must not be lost, or the appended records would never sound. The new run begins at
// the tick nearest to that start, even when the step ran late, never with ticks owed to the old
// run.
TEST(ThreadTickClock, StartDuringTheStepThatGoesIdleKeepsItRunning) {
    ThreadTickClock clock;
    std::int64_t beforeStart = 0;
    std::int64_t afterStart = 0;
    RecordingTarget target([&](std::size_t count) {
        if (count == 3 && beforeStart == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
            beforeStart = sinceEpoch();
            clock.start();
            afterStart = sinceEpoch();
            return false;
        }
        return stopsAfter(count, 6);
    });
    target.watch(clock);
    clock.attach(target);
    clock.start();
    awaitSteps(clock, target, 6);
    const auto steps = target.steps();
    ASSERT_EQ(steps.size(), 6U);
    expectConsecutiveAndNeverEarly(steps, 0, 3);
    expectConsecutiveAndNeverEarly(steps, 3, 6);
    EXPECT_GE(steps[3].tick, nearestTickAtNanos(beforeStart));
    EXPECT_LE(steps[3].tick, nearestTickAtNanos(afterStart));
}

TEST(ThreadTickClock, AwaitTickReturnsAtOnceWhileIdle) {
    ThreadTickClock clock;
    RecordingTarget target([](std::size_t) { return true; });
    clock.attach(target);
    clock.awaitTick();
    clock.awaitTick();
    EXPECT_TRUE(target.steps().empty());
}

// A target that names the tick of its next change: the clock steps that tick and none before,
// never early. `gaps` gives each step's distance to the next; past its end the run goes idle.
class SparseTarget : public RecordingTarget {
  public:
    explicit SparseTarget(std::vector<std::uint64_t> gaps)
        : RecordingTarget([this](std::size_t count) { return count <= gaps_.size(); }),
          gaps_(std::move(gaps)) {}
    std::uint64_t nextStepTick(std::uint64_t tick) const override {
        const std::size_t stepped = steps().size();
        return tick + gaps_[std::min(stepped, gaps_.size()) - 1];
    }

  private:
    std::vector<std::uint64_t> gaps_;
};

// Waits, with a generous deadline, until the target has seen `steps` steps.
bool awaitStepsBy(const RecordingTarget& target, std::size_t steps, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (target.steps().size() < steps) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Between the changes its target names the clock sleeps: it steps exactly those ticks, each on
// its own time, and goes idle when the target says so.
TEST(ThreadTickClock, StepsOnlyTheTicksItsTargetNames) {
    ThreadTickClock clock;
    SparseTarget target({30, 1, 7, 12});
    target.watch(clock);
    clock.attach(target);
    const std::uint64_t first = clock.start();
    ASSERT_TRUE(awaitStepsBy(target, 5, std::chrono::seconds(10)));
    clock.awaitTick(first + 100);  // idle by then
    const auto steps = target.steps();
    ASSERT_EQ(steps.size(), 5U);
    const std::uint64_t expected[] = {first, first + 30, first + 31, first + 38, first + 50};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].tick, expected[i]) << "step " << i;
        EXPECT_GE(steps[i].sinceEpoch, tickStartNanos(steps[i].tick)) << "step " << i << " early";
        EXPECT_EQ(steps[i].currentTick, steps[i].tick) << "step " << i;
    }
}

// A start while the clock sleeps towards a change far ahead (the player stopped its run and
// began the next tune) wakes it: the new run's first step comes at the tick the start named.
TEST(ThreadTickClock, AStartWhileItSleepsWakesItForTheNewRun) {
    ThreadTickClock clock;
    constexpr std::uint64_t minuteOfTicks = 35'000;
    SparseTarget target({minuteOfTicks, minuteOfTicks, minuteOfTicks});
    target.watch(clock);
    clock.attach(target);
    clock.start();
    ASSERT_TRUE(awaitStepsBy(target, 1, std::chrono::seconds(10)));
    const std::uint64_t restart = clock.start();
    ASSERT_TRUE(awaitStepsBy(target, 2, std::chrono::seconds(10))) << "slept through the start";
    const auto steps = target.steps();
    EXPECT_EQ(steps[1].tick, restart);
    EXPECT_LT(steps[1].tick, steps[0].tick + minuteOfTicks);
    EXPECT_GE(steps[1].sinceEpoch, tickStartNanos(steps[1].tick));
    clock.halt();
}

// A wait for a tick between two changes ends once that tick has begun, though no step runs for
// it; a wait for a change ends once its step has run.
TEST(ThreadTickClock, AwaitTickEndsAtATickWithoutAStepAndAfterTheStepOfAChange) {
    ThreadTickClock clock;
    SparseTarget target({40, 40});
    clock.attach(target);
    const std::uint64_t first = clock.start();
    clock.awaitTick(first + 20);
    EXPECT_GE(sinceEpoch(), tickStartNanos(first + 20));
    EXPECT_EQ(target.steps().size(), 1U);
    clock.awaitTick(first + 40);
    ASSERT_EQ(target.steps().size(), 2U);
    EXPECT_EQ(target.steps()[1].tick, first + 40);
}

// After halt no step runs, so the target may go before the clock does.
TEST(ThreadTickClock, NoStepRunsAfterHalt) {
    RecordingTarget target([](std::size_t) { return true; });
    ThreadTickClock clock;
    clock.attach(target);
    clock.start();
    awaitSteps(clock, target, 3);
    clock.halt();
    const std::size_t stepsAtHalt = target.steps().size();
    clock.start();
    clock.awaitTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(target.steps().size(), stepsAtHalt);
}

// The signal mask of each thread of this process but the calling one, from /proc.
std::vector<unsigned long long> otherThreadsBlockedSignals() {
    std::vector<unsigned long long> masks;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == std::to_string(::gettid())) {
            continue;
        }
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("SigBlk:")) {
                masks.push_back(std::strtoull(line.c_str() + 7, nullptr, 16));
            }
        }
    }
    return masks;
}

// The end, stop and resize signals must reach the main thread, which keeps the terminal's state.
TEST(ThreadTickClock, ItsThreadTakesNoSignals) {
    ThreadTickClock clock;
    RecordingTarget target([](std::size_t count) { return stopsAfter(count, 1); });
    clock.attach(target);
    clock.start();
    const auto masks = otherThreadsBlockedSignals();
    ASSERT_EQ(masks.size(), 1U) << "the clock's thread";
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGWINCH}) {
        EXPECT_NE(masks[0] & (1ULL << (signalNumber - 1)), 0U) << "signal " << signalNumber;
    }
}

// A start draws its first screen without the clock's thread: it starts with the first tune,
// whose steps then run on the grid as ever.
TEST(ThreadTickClock, StartsItsThreadWithTheFirstTune) {
    ThreadTickClock clock;
    RecordingTarget target([](std::size_t count) { return stopsAfter(count, 3); });
    target.watch(clock);
    clock.attach(target);
    EXPECT_TRUE(otherThreadsBlockedSignals().empty()) << "a thread before the first tune";
    clock.start();
    EXPECT_EQ(otherThreadsBlockedSignals().size(), 1U);
    awaitSteps(clock, target, 3);
    const auto steps = target.steps();
    ASSERT_EQ(steps.size(), 3U);
    expectConsecutiveAndNeverEarly(steps, 0, steps.size());
}

}  // namespace
}  // namespace zarnobel
