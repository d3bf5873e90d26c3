#include "sound/TunePlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ManualClock.h"
#include "audio/ThreadTickClock.h"
#include "console/FatalError.h"
#include "shell/Tunes.h"
#include "sound/TickGrid.h"

namespace zarnobel {
namespace {

constexpr std::uint16_t middleC = 1139;  // C of octave 4
// A quarter note at the start settings: 262 ticks of tone, 37 of gap.
constexpr std::uint64_t quarterTone = 262;
constexpr std::uint64_t quarterNote = 299;

// A player on a manual clock, with a speaker that records what it is told.
struct PlayerRig {
    // Plays and returns the number of ticks that passed before play returned.
    std::uint64_t ticksToPlay(std::string_view tune) {
        const std::uint64_t begin = clock.currentTick();
        player.play(tune);
        return clock.currentTick() - begin;
    }

    void expectIllegalFunctionCall(std::string_view tune) {
        try {
            player.play(tune);
            ADD_FAILURE() << "no fault raised";
        } catch (const FatalErrorRaised& error) {
            EXPECT_EQ(error.errorNumber, 5);
        }
    }

    const std::vector<ToneEvent>& events() const { return speaker.events(); }

    ManualClock clock;
    RecordingToneGenerator speaker;
    TunePlayer player{clock, speaker};
};

class TunePlayerTest : public testing::Test, protected PlayerRig {};

std::string repeated(std::string_view text, int times) {
    std::string result;
    for (int count = 0; count < times; ++count) {
        result += text;
    }
    return result;
}

TEST_F(TunePlayerTest, RecordsFollowEachOtherWithoutPauseFromTheFirstTickAfterTheStart) {
    player.play(introTune);
    clock.runUntilIdle();
    const std::vector<ToneEvent> expected = {
        toneStarted(4830, 1),   toneStarted(18, 71),    toneStarted(4830, 80),
        toneStarted(18, 150),   toneStarted(4830, 159), toneStarted(18, 229),
        toneStarted(6087, 238), toneStarted(18, 523),   switchedOff(563),
    };
    EXPECT_EQ(events(), expected);
    EXPECT_TRUE(player.silent());
}

// Counted, as the tunes' tables count them, from the tick at which the first record starts.
TEST(TunePlayerTunesTest, EachTuneReturnsInTheLastTickOfItsSecondToLastTone) {
    struct Case {
        std::string_view tune;
        std::uint64_t returnsAfter;
        std::uint64_t lasts;
    };
    const Case cases[] = {
        {introTune, 227, 562},
        {menuTune, 201, 260},
        {errorTune, 201, 260},
        {acceptTune, 357, 416},
    };
    for (const Case& tuneCase : cases) {
        SCOPED_TRACE(tuneCase.tune);
        PlayerRig rig;
        rig.player.play(tuneCase.tune);
        ASSERT_FALSE(rig.events().empty());
        const std::uint64_t firstTick = rig.events().front().tick;
        EXPECT_EQ(firstTick, 1u);
        EXPECT_EQ(rig.clock.currentTick() - firstTick, tuneCase.returnsAfter);
        EXPECT_EQ(rig.player.waitingNotes(), 1u);
        EXPECT_EQ(rig.player.ticksLeft(), 1u);
        EXPECT_FALSE(rig.player.silent());
        rig.clock.runUntilIdle();
        EXPECT_EQ(rig.events().back(), switchedOff(firstTick + tuneCase.lasts));
    }
}

// A speaker whose first tone start holds up the clock's thread, as a busy machine may, so that
// the ticks after it run late, in one burst.
class StallingSpeaker : public ToneGenerator {
  public:
    void startTone(std::uint16_t, std::uint64_t tick) override {
        if (firstTick_ == 0) {
            firstTick_ = tick;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    void switchOff(std::uint64_t) override {}
    std::uint64_t firstTick() const { return firstTick_; }

  private:
    std::uint64_t firstTick_ = 0;
};

// Legato: the short first note is down to its last tick inside the burst, and the long second
// note starts in the same burst. play returns after the burst, not at the second note's end.
TEST(TunePlayerOnALateClockTest, ReturnsAtTheLastNoteEvenWhenItsTickRanInABurst) {
    StallingSpeaker speaker;
    ThreadTickClock clock;
    TunePlayer player(clock, speaker);
    player.play("MLT255L64CL1C");  // 7 ticks of the first note, then 564 of the second
    const std::uint64_t returnedAt = clock.currentTick();
    clock.halt();
    EXPECT_LT(returnedAt - speaker.firstTick(), 100U);
}

TEST_F(TunePlayerTest, ATuneQueuedBehindTheTailOfAnotherFollowsItWithoutABreak) {
    player.play(menuTune);
    player.play(acceptTune);
    const std::size_t menuEvents = 10;  // five tones and their gaps
    const std::uint64_t menuEnd = 1 + 260;
    // The first C starts at the very tick the last gap of menuTune ends, with no switch-off.
    ASSERT_GT(events().size(), menuEvents);
    EXPECT_EQ(events()[menuEvents - 1], toneStarted(18, menuEnd - 6));
    EXPECT_EQ(events()[menuEvents], toneStarted(2281, menuEnd));
    EXPECT_EQ(clock.currentTick(), menuEnd + 357);
}

TEST_F(TunePlayerTest, SettingsCarryOverToTheNextString) {
    player.play("T200L8O2");
    player.play("A");
    clock.runUntilIdle();
    // At tempo 200 an eighth is 60 units: 52 of tone, 7 of gap.
    const std::vector<ToneEvent> expected = {toneStarted(2711, 1), toneStarted(18, 79),
                                             switchedOff(89)};
    EXPECT_EQ(events(), expected);
}

TEST_F(TunePlayerTest, ASingleNoteReturnsBeforeItStartsAndThenSoundsInFull) {
    EXPECT_EQ(ticksToPlay("C"), 0u);
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(player.silent());
    clock.runUntilIdle();
    const std::vector<ToneEvent> expected = {
        toneStarted(middleC, 1), toneStarted(18, 1 + quarterTone), switchedOff(1 + quarterNote)};
    EXPECT_EQ(events(), expected);
}

// The mode in force at the end of the string decides whether play waits.
TEST(TunePlayerModeTest, BackgroundReturnsAtOnceAndForegroundAtTheEndOfTheStringWaits) {
    const std::pair<std::string_view, std::uint64_t> cases[] = {
        {"MBC", 0},
        {"MBCMF", quarterTone},
    };
    for (const auto& [tune, ticks] : cases) {
        SCOPED_TRACE(tune);
        PlayerRig rig;
        rig.player.play("MBC");  // a note to wait on
        EXPECT_EQ(rig.ticksToPlay(tune), ticks);
    }
}

TEST_F(TunePlayerTest, AStringWithoutNotesInForegroundStillWaitsOnEarlierRecords) {
    EXPECT_EQ(ticksToPlay(""), 0u);
    EXPECT_FALSE(clock.running());
    player.play("MBCDE");
    EXPECT_EQ(ticksToPlay("MF"), quarterNote + quarterTone);
    EXPECT_EQ(player.waitingNotes(), 1u);
    EXPECT_EQ(ticksToPlay(""), 0u);
}

TEST_F(TunePlayerTest, TwentyNotesFillTheQueueAndThe39thRecordWaitsForTheFirstToLeave) {
    // 38 records fit without starting the clock; the fault then leaves them unsounded.
    expectIllegalFunctionCall(repeated("C", 19) + "X");
    EXPECT_EQ(clock.currentTick(), 0u);
    EXPECT_TRUE(events().empty());
    player.stop();
    speaker.clear();

    // The 39th record starts the clock and goes in as soon as the first record has left.
    expectIllegalFunctionCall(repeated("C", 19) + "MLC" + "X");
    const std::vector<ToneEvent> expected = {toneStarted(middleC, 1)};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(player.waitingNotes(), 19u);
}

TEST_F(TunePlayerTest, WaitingForRoomKeepsTheTunesTiming) {
    std::vector<std::uint64_t> shownAt;
    player.setBeforeWait([&] { shownAt.push_back(clock.currentTick()); });
    // Returns as if the queue had no limit: in the last tick of the 19th tone.
    EXPECT_EQ(ticksToPlay(repeated("C", 20)), 1 + 18 * quarterNote + quarterTone - 1);
    EXPECT_EQ(shownAt, std::vector<std::uint64_t>{0});
    clock.runUntilIdle();
    EXPECT_EQ(events().size(), 41u);
    EXPECT_EQ(events().back(), switchedOff(1 + 20 * quarterNote));
}

TEST(TunePlayerBeforeWaitTest, TheScreenIsShownOnceJustBeforePlayBlocks) {
    const std::pair<std::string_view, int> cases[] = {
        {"C", 0},
        {"MBCD", 0},
        {"CD", 1},
        {"CDEFG", 1},
    };
    for (const auto& [tune, expectedCalls] : cases) {
        SCOPED_TRACE(tune);
        PlayerRig rig;
        int calls = 0;
        rig.player.setBeforeWait([&] {
            EXPECT_EQ(rig.clock.currentTick(), 0u);
            ++calls;
        });
        rig.player.play(tune);
        EXPECT_EQ(calls, expectedCalls);
    }
}

// The hook is handed the time of the tick its wait is for, once a wait: the first tick of the
// run or the end of the record sounding where play waits for room, the tick play returns at for
// the tune's end. It never runs outside play's waits: not for a tune that needs no wait, not in
// background mode, not while the tune plays on after play has returned.
TEST(TunePlayerWhileWaitingTest, PassesTheTimeUntilTheTickEachWaitIsFor) {
    struct Call {
        std::uint64_t at;
        std::uint64_t until;
        bool operator==(const Call&) const = default;
    };
    struct Case {
        std::string tune;
        std::uint64_t waitedTicks;  // how long play waits, from the first tick on
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"C", 0, {}},
        {"MBCDEFG", 0, {}},
        {"CD", quarterTone, {{0, quarterTone}}},
        {"CDE", quarterNote + quarterTone, {{0, quarterNote + quarterTone}}},
        // Background, but the 39th record waits for the first to start and the 40th for the
        // second, the first tone's gap.
        {"MB" + repeated("C", 20), 1 + quarterTone, {{0, 1}, {1, 1 + quarterTone}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tune);
        PlayerRig rig;
        std::vector<Call> calls;
        rig.player.setWhileWaiting([&](TickClock::TimePoint until) {
            const auto nanos =
                std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch());
            calls.push_back({rig.clock.currentTick(), tickAtNanos(nanos.count())});
        });
        EXPECT_EQ(rig.ticksToPlay(test.tune), test.waitedTicks);
        EXPECT_EQ(calls, test.calls);
        rig.clock.runUntilIdle();
        EXPECT_EQ(calls.size(), test.calls.size()) << "called after play returned";
    }
}

// An end thrown from the hook leaves play at once, with the tune stopped and the player's lock
// free; the next tune plays as usual.
TEST(TunePlayerWhileWaitingTest, AnEndThrownFromTheHookStopsTheTuneAndLeavesPlay) {
    struct WindowClosed {};
    struct Case {
        std::string tune;
        int throwingCall;
        std::uint64_t endedAt;
    };
    const Case cases[] = {
        {"CDEFG", 1, 0},
        // The third wait for room: once the clock has played the first tone.
        {repeated("C", 30), 3, 1 + quarterTone},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tune);
        PlayerRig rig;
        int calls = 0;
        rig.player.setWhileWaiting([&](TickClock::TimePoint) {
            if (++calls == test.throwingCall) {
                throw WindowClosed{};
            }
        });
        EXPECT_THROW(rig.player.play(test.tune), WindowClosed);
        EXPECT_EQ(rig.clock.currentTick(), test.endedAt);
        EXPECT_EQ(rig.events().back(), switchedOff(test.endedAt));
        EXPECT_TRUE(rig.player.silent());
        EXPECT_EQ(rig.player.waitingNotes(), 0u);
        rig.clock.runTicks(1);
        EXPECT_FALSE(rig.clock.running());

        rig.player.setWhileWaiting({});
        rig.speaker.clear();
        EXPECT_EQ(rig.ticksToPlay("CD"), quarterTone);
        EXPECT_EQ(rig.events().front(), toneStarted(middleC, test.endedAt + 2));
    }
}

// A clock that steps only the ticks the player names gives the very tones, and play returns at
// the very tick, as one that steps every tick: the player's own tunes, a tune that fills the
// queue, and one queued behind the tail of another. Each step changes the sound.
TEST(TunePlayerOnAClockThatSleepsTest, StepsOnlyAtChangesWithTheTonesOfEveryTick) {
    const std::vector<std::string> tunes[] = {
        {std::string(introTune)},
        {std::string(menuTune)},
        {std::string(errorTune)},
        {std::string(acceptTune)},
        {repeated("C", 20)},
        {"MLT255L64CL1C"},
        {std::string(menuTune), std::string(acceptTune)},
        {"MBCDE", "MF"},
    };
    for (const auto& strings : tunes) {
        SCOPED_TRACE(strings.front());
        PlayerRig everyTick;
        ManualClock sleepingClock(ManualClock::Steps::changesOnly);
        RecordingToneGenerator speaker;
        TunePlayer player(sleepingClock, speaker);
        for (const std::string& tune : strings) {
            SCOPED_TRACE(tune);
            EXPECT_EQ(everyTick.ticksToPlay(tune), [&] {
                const std::uint64_t begin = sleepingClock.currentTick();
                player.play(tune);
                return sleepingClock.currentTick() - begin;
            }());
            EXPECT_EQ(player.waitingNotes(), everyTick.player.waitingNotes());
            EXPECT_EQ(player.ticksLeft(), everyTick.player.ticksLeft());
        }
        everyTick.clock.runUntilIdle();
        sleepingClock.runUntilIdle();
        EXPECT_EQ(speaker.events(), everyTick.events());
        EXPECT_EQ(sleepingClock.steps(), speaker.events().size());
    }
}

// A speaker whose device gets ready after a number of looks, each of which lets the ticks of its
// wait pass while the player's clock stays idle, as real time passes while a device opens.
class OpeningToneGenerator : public RecordingToneGenerator {
  public:
    OpeningToneGenerator(ManualClock& clock, int looksBeforeReady)
        : clock_(clock), looksLeft_(looksBeforeReady) {}
    bool awaitReady(std::chrono::nanoseconds timeout) override {
        looks.push_back(timeout);
        if (looksLeft_ == 0 || timeout == std::chrono::nanoseconds::zero()) {
            return looksLeft_ == 0;
        }
        --looksLeft_;
        clock_.runTicks(TunePlayer::whileWaitingTicks);
        return false;
    }
    std::vector<std::chrono::nanoseconds> looks;

  private:
    ManualClock& clock_;
    int looksLeft_;
};

// The first tune waits for the device: the screen is shown before the wait, the display is
// answered at every look, and the tune starts once the device is ready, on its first tick, whole.
TEST(TunePlayerOpeningDeviceTest, TheTuneWaitsForTheDeviceAndThenStartsOnItsFirstNote) {
    ManualClock clock;
    OpeningToneGenerator speaker(clock, 3);
    TunePlayer player(clock, speaker);
    std::vector<std::string> calls;
    player.setBeforeWait([&] { calls.push_back("shown@" + std::to_string(clock.currentTick())); });
    player.setWhileWaiting([&](TickClock::TimePoint) {
        calls.push_back("attended@" + std::to_string(clock.currentTick()));
    });
    player.play(introTune);
    const std::vector<std::string> expectedCalls = {"shown@0", "attended@8", "attended@16",
                                                    "attended@24"};
    ASSERT_GE(calls.size(), expectedCalls.size());
    EXPECT_EQ(std::vector(calls.begin(), calls.begin() + 4), expectedCalls);
    EXPECT_EQ(speaker.looks.size(), 5U) << "a first look, three waits and the one that is ready";
    EXPECT_EQ(speaker.looks.front(), std::chrono::nanoseconds::zero());
    EXPECT_EQ(speaker.looks.back(), TunePlayer::whileWaitingPeriod);
    clock.runUntilIdle();
    ASSERT_FALSE(speaker.events().empty());
    EXPECT_EQ(speaker.events().front(), toneStarted(4830, 25));
    EXPECT_EQ(speaker.events().back(), switchedOff(25 + 562));  // three B of 79 ticks, G of 325

    speaker.looks.clear();
    player.play(menuTune);
    EXPECT_EQ(speaker.looks.size(), 1U) << "a ready device is not waited for";
}

// An end thrown while the device is awaited leaves play with nothing queued or sounding.
TEST(TunePlayerOpeningDeviceTest, AnEndThrownWhileWaitingForTheDeviceLeavesNothingQueued) {
    struct WindowClosed {};
    ManualClock clock;
    OpeningToneGenerator speaker(clock, 5);
    TunePlayer player(clock, speaker);
    player.setWhileWaiting([](TickClock::TimePoint) { throw WindowClosed{}; });
    EXPECT_THROW(player.play(introTune), WindowClosed);
    EXPECT_TRUE(player.silent());
    EXPECT_FALSE(clock.running());
    EXPECT_TRUE(speaker.events().empty());
}

TEST_F(TunePlayerTest, AFaultyStringSoundsNoneOfItsNotes) {
    expectIllegalFunctionCall("CDE X");
    clock.runTicks(1000);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(player.waitingNotes(), 3u);
    // With the clock idle nothing can drain the queue, so a later wait gives up at once.
    EXPECT_EQ(ticksToPlay(""), 0u);
    EXPECT_TRUE(events().empty());
}

TEST_F(TunePlayerTest, StopDropsTheQueueAndSwitchesOffAtOnce) {
    player.play("MBCDE");
    clock.runTicks(10);
    player.stop();
    EXPECT_EQ(events().back(), switchedOff(10));
    EXPECT_EQ(player.waitingNotes(), 0u);
    EXPECT_EQ(player.ticksLeft(), 0u);
    EXPECT_TRUE(player.silent());
    clock.runTicks(5);
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(events().size(), 2u);

    player.play("C");
    clock.runTicks(1);
    EXPECT_EQ(events().back(), toneStarted(middleC, 16));
}

}  // namespace
}  // namespace zarnobel
