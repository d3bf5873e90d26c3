// The session's own work, the same for every display: the keyboard's 15 keys, the bell once the
// tunes are silent, what it does during a tune, keys while the screen cannot be seen, the fatal
// report's key and the end.
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSession.h"
#include "TuneNotes.h"
#include "console/FatalError.h"
#include "console/KeyQueue.h"
#include "console/OutputFailure.h"
#include "console/ProgramEnd.h"
#include "recipes/RecipeViewer.h"
#include "session/MainMenu.h"
#include "shell/Prompts.h"
#include "shell/Tunes.h"

namespace zarnobel {
namespace {

TEST(KeyQueue, HoldsFifteenKeysInOrderAndDropsWhatComesWhileFull) {
    KeyQueue queue;
    for (int key = 0; key < 20; ++key) {
        EXPECT_EQ(queue.push(std::to_string(key)), key < 15) << key;
    }
    EXPECT_EQ(queue.room(), 0u);
    EXPECT_EQ(queue.take(), "0");
    EXPECT_TRUE(queue.push("late"));
    for (int key = 1; key < 15; ++key) {
        EXPECT_EQ(queue.take(), std::to_string(key));
    }
    EXPECT_EQ(queue.take(), "late");
    EXPECT_EQ(queue.take(), std::nullopt);
}

// A paste of 20 rejected keys and a 6 at the main menu: 15 keys are kept, so 15 error tunes and
// no exit, where every key of the paste once cost its tune and the 6 then ended the program.
TEST(SessionKeys, APasteBeyondFifteenKeysIsDropped) {
    TestSession run;
    run.display.burst.assign(20, "q");
    run.display.burst.push_back("6");
    EXPECT_THROW(MainMenu(run.console()), ProgramEnd);  // the script's end, not the exit screen
    run.clock.runUntilIdle();                           // the last tune's last note
    EXPECT_EQ(run.speaker.started(tuneNotes::errorTuneLast), 15);
    EXPECT_NE(rowText(run.screen(), 16, 35, 11), "") << "still the main menu";
}

// Keys that come during a tune in the display's queue (a window's) wait for the next prompt.
TEST(SessionKeys, KeysReportedDuringATuneWaitForThePrompt) {
    TestSession run;
    run.display.script({});
    run.player().play("MB");
    run.player().play(std::string("L8CDE"));  // background: returns at once
    run.display.burst = {"4"};
    run.player().play(menuTune);  // foreground: the session looks at the display while it waits
    EXPECT_GT(run.display.tuneLooks(), 0);
    EXPECT_EQ(run.keyboard().pollKey(), "4");
}

TEST(SessionTune, ACloseDuringATuneEndsTheProgramAtOnceAndSilences) {
    TestSession run;
    run.display.closeAtNextLook = true;
    try {
        run.player().play(menuTune);
        FAIL() << "the tune went on";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, 0);
    }
    EXPECT_TRUE(run.player().silent());
    EXPECT_LT(run.clock.currentTick(), 100u) << "menuTune lasts about 300 ticks";
}

// What waits for the first screen runs once it has been shown, before the first tune's first
// tone, and never again: the title is out before the sound device begins to open.
TEST(SessionStart, WhatWaitsForTheFirstScreenRunsOnceItIsShown) {
    TestSession run({"x"});
    std::vector<int> showsWhenRun;
    std::vector<std::size_t> tonesWhenRun;
    run.session.afterFirstShow([&] {
        showsWhenRun.push_back(run.display.shows());
        tonesWhenRun.push_back(run.speaker.events().size());
    });
    run.screen().print("Title");
    EXPECT_TRUE(showsWhenRun.empty()) << "nothing shown yet";
    run.player().play(menuTune);
    run.keyboard().awaitKey();
    EXPECT_EQ(showsWhenRun, std::vector<int>{1});
    EXPECT_EQ(tonesWhenRun, std::vector<std::size_t>{0});
}

// During a tune the session waits on the display once, until the tick play returns at (or the
// display's own deadline, where that comes first), not at every few ticks.
TEST(SessionTune, WaitsOnTheDisplayUntilTheTickPlayReturnsAt) {
    constexpr std::uint64_t menuTuneReturn = 1 + 201;
    struct Case {
        std::optional<std::uint64_t> displayDeadlineTick;
        std::uint64_t lookUntilTick;
    };
    const Case cases[] = {{std::nullopt, menuTuneReturn}, {50, 50}, {500, menuTuneReturn}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.displayDeadlineTick.value_or(0));
        TestSession run;
        if (test.displayDeadlineTick) {
            run.display.deadline = run.clock.tickTime(*test.displayDeadlineTick);
        }
        run.player().play(menuTune);
        EXPECT_EQ(run.clock.currentTick(), menuTuneReturn);
        const std::vector<std::optional<DisplayClock::time_point>> expected = {
            run.clock.tickTime(test.lookUntilTick)};
        EXPECT_EQ(run.display.tuneLooksUntil(), expected);
    }
}

// However many bell characters came, one bell, and only once no tune sounds.
TEST(SessionBell, RingsOncePerShowAfterTheTune) {
    TestSession run({"x", "y"});
    run.player().play("MB L4 C");  // a quarter note still sounding
    run.screen().print("\a\a\a");
    EXPECT_EQ(run.keyboard().pollKey(), "x");
    run.keyboard().awaitKey();
    EXPECT_EQ(run.display.rings(), 0) << "the bell waits for the tune's end";
    run.clock.runUntilIdle();
    run.keyboard().awaitKey();
    EXPECT_EQ(run.display.rings(), 1);
    run.keyboard().awaitKey();
    EXPECT_EQ(run.display.rings(), 1) << "no bell asked for since";
}

// A terminal too small for the screen shows a notice. Keys typed at it meanwhile are dropped;
// keys from a pipe, typed at no screen, wait until it is seen again.
struct HiddenKeysCase {
    const char* name;
    bool typedAtTheDisplay;
    const char* firstKeyOnceSeen;
};

TEST(SessionKeys, KeysWhileTheScreenCannotBeSeen) {
    const HiddenKeysCase cases[] = {
        {"TypedAtTheTerminalAreDropped", true, "6"},
        {"FromAPipeWait", false, "5"},
    };
    for (const HiddenKeysCase& test : cases) {
        TestSession run({"5", "6"});
        run.display.answers = test.typedAtTheDisplay;
        run.display.visible = false;
        EXPECT_EQ(run.keyboard().pollKey(), "") << test.name;
        run.display.visible = true;
        EXPECT_EQ(run.keyboard().pollKey(), test.firstKeyOnceSeen) << test.name;
    }
}

// Keys typed while the screen showed still wait through a notice that comes after them.
TEST(SessionKeys, KeysTypedBeforeTheNoticeWaitThroughIt) {
    TestSession run({std::nullopt, "7"});
    run.display.answers = true;
    run.display.burst = {"1", "2"};
    EXPECT_EQ(run.keyboard().pollKey(), "1");
    run.display.visible = false;
    EXPECT_EQ(run.keyboard().pollKey(), "");
    run.display.visible = true;
    EXPECT_EQ(run.keyboard().pollKey(), "2");
    EXPECT_EQ(run.keyboard().pollKey(), "7");
}

// During a tune the keys typed at the notice are read and dropped too, so that none of them is
// left in the terminal to act once the screen shows.
TEST(SessionKeys, KeysTypedAtTheNoticeDuringATuneAreDropped) {
    TestSession run({"5", "6"});
    run.display.answers = true;
    run.display.visible = false;
    run.player().play(menuTune);  // foreground: the session looks at the display while it waits
    EXPECT_EQ(run.display.keysGiven(), 2);
    run.display.visible = true;
    EXPECT_THROW(run.keyboard().pollKey(), ProgramEnd) << "no key left before the input's end";
}

// Keys typed before the report are dropped; the key pressed after it answers, the session gives
// the display back once and waits for nothing more at the end.
TEST(SessionFatalReport, DropsTypedKeysWaitsForAFreshOneAndEndsWithTheErrorNumber) {
    TestSession run({"typed before", "answer"});
    run.display.answers = true;
    run.display.holdsLast = true;
    try {
        RecipeViewer(run.console());  // no recipe.lst in the working directory
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& error) {
        EXPECT_EQ(run.session.reportFatalError(error), 53);
    }
    EXPECT_NE(run.display.report().find("File not found"), std::string::npos);
    EXPECT_NE(run.display.report().find("Hit any key to return to system"), std::string::npos);
    EXPECT_TRUE(run.display.allTaken());
    run.session.finish();
    EXPECT_EQ(run.display.givenBack(), 1);
    run.session.finish();
    EXPECT_EQ(run.display.givenBack(), 1) << "once only";
}

TEST(SessionFatalReport, NoKeyIsAskedForWhereNobodyCanAnswer) {
    TestSession run({"never read"});
    const int status = run.session.reportFatalError({.errorNumber = 75, .segment = 0, .offset = 0});
    EXPECT_EQ(status, 75);
    EXPECT_FALSE(run.display.allTaken());
    EXPECT_EQ(run.display.report().find("Hit any key"), std::string::npos);
}

// A display that holds the last screen (the window) keeps it until a key at the normal end.
TEST(SessionEnd, HoldsTheLastScreenUntilAKeyWhereTheDisplayDoes) {
    for (const bool holds : {false, true}) {
        SCOPED_TRACE(holds ? "holds" : "gives back at once");
        TestSession run({"key"});
        run.display.holdsLast = holds;
        run.session.finish();
        EXPECT_EQ(run.display.allTaken(), holds);
        EXPECT_EQ(run.display.givenBack(), 1);
        EXPECT_GT(run.display.shows(), 0) << "the last screen is shown";
    }
}

// A failure as the last screen is shown (the output, no memory for a huge terminal's picture):
// finish gives the display back and lets it through to main, and the destructor lets nothing
// escape, as it runs while the program's end travels to main.
TEST(SessionEnd, AFailureAtTheLastScreenGivesTheDisplayBackAndNothingEscapesTheDestructor) {
    const std::function<void()> failures[] = {
        [] { throw OutputFailure(EIO); },
        [] { throw std::bad_alloc(); },
        [] { throw std::runtime_error("no terminal"); },
    };
    for (const auto& fail : failures) {
        ManualClock clock;
        RecordingToneGenerator speaker;
        ScriptedDisplay display;
        display.onShow = [&](const TextScreen&) { fail(); };
        {
            Session session(display, clock, speaker);
            EXPECT_ANY_THROW(session.finish());
            EXPECT_EQ(display.givenBack(), 1);
        }
        { const Session session(display, clock, speaker); }
        EXPECT_EQ(display.givenBack(), 2) << "given back by the destructor's finish";
    }
}

// The end of the keys' input comes after the keys read before it.
TEST(SessionKeys, TheInputsEndComesAfterTheKeysBeforeIt) {
    TestSession run;
    run.display.burst = {"a", "b"};
    EXPECT_EQ(run.keyboard().pollKey(), "a");
    EXPECT_EQ(run.keyboard().pollKey(), "b");
    EXPECT_THROW(run.keyboard().pollKey(), ProgramEnd);
}

}  // namespace
}  // namespace zarnobel
