// The page as the display: keys from the page's events through the key translation, what counts
// as a key going down, waits that end at their time or at a key, a tune that plays on through a
// wait with its ticks run at each change, and the blink on the page's clock.
#include "web/PageTickClock.h"
#include "web/WebDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CaseName.h"
#include "FakePage.h"
#include "ManualClock.h"
#include "ScriptedDisplay.h"
#include "TunePlayedAlone.h"
#include "sound/TickGrid.h"
#include "sound/TunePlayer.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;

// The display on a page whose clock the test drives; tick 0 is the page's start.
struct WebRun {
    WebRun() = default;
    // Copying is ruled out because the beep callback captures `this`: a copy's display would go on
    // counting beeps in the original. Declaring these also removes the implicit default
    // constructor, hence the explicit one above.
    WebRun(const WebRun&) = delete;
    WebRun& operator=(const WebRun&) = delete;

    // With the limit set to the present moment there is nothing left to wait for, so this reports
    // what is already queued and lets no page time pass.
    DisplayEvents look(EventWant want = EventWant::keysAndEvents) {
        return display.waitForEvents({.until = page.now(), .want = want, .keyRoom = 15});
    }
    // The limit is a length of time counted from the page's present moment, so a second call in
    // the same run starts where the first one stopped.
    DisplayEvents waitFor(DisplayClock::duration limit, EventWant want = EventWant::keysAndEvents) {
        return display.waitForEvents({.until = page.now() + limit, .want = want, .keyRoom = 15});
    }

    // The order of these members matters: they are initialised from top to bottom, the clock is
    // made from the page, and the display from both.
    FakePage page;
    SteppedTickClock clock = pageTickClock(page, page.start());
    int beeps = 0;
    WebDisplay display{page, clock, [this] { ++beeps; }};
};

std::string scan(int code) {
    // The braces make a string of two characters, a zero byte and then the code. With parentheses
    // the same arguments would mean a count of zero and a fill character, giving an empty string.
    return std::string{'\0', static_cast<char>(code)};
}

// The key is taken by value, so the caller's event stays as it was. The plain function pointer
// accepts only lambdas that capture nothing.
PageKey with(PageKey key, void (*modify)(PageKey&)) {
    modify(key);
    return key;
}

const PageKey shiftAlone =
    with(pageKey("ShiftLeft", "Shift"), [](PageKey& key) { key.shift = true; });

TEST(WebDisplay, GivesThePagesKeyEventsAsKeyTextsInOrder) {
    WebRun run;
    run.page.queue(pageKey("KeyA", "a"));
    run.page.queue(with(pageKey("Digit2", "@"), [](PageKey& key) { key.shift = true; }));
    run.page.queue(shiftAlone);
    run.page.queue(pageKey("F1", "F1"));
    run.page.queue(pageKey("ArrowUp", "ArrowUp"));
    run.page.queue(with(pageKey("KeyQ", "q"), [](PageKey& key) { key.alt = true; }));
    run.page.queue(with(pageKey("KeyW", "w"), [](PageKey& key) { key.meta = true; }));
    const DisplayEvents events = run.look();
    // Seven events give five texts: Shift alone and the letter typed with Meta give none, while
    // Alt+Q gives scan code 16 instead of its letter.
    EXPECT_EQ(events.keys, (std::vector<std::string>{"a", "@", scan(59), scan(72), scan(16)}));
    EXPECT_EQ(run.page.keysTaken, 7) << "every event is taken, also those that give no key";
    EXPECT_TRUE(run.page.sleeps.empty());
}

struct PressCase {
    std::string name;
    std::vector<PageKey> events;
    // Kept apart from the number of texts because neither follows from the other: F13 is a press
    // without text, and a repeated A is text without a press.
    bool keyPressed;
    std::size_t keys;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name when a test
    // fails, instead of the raw bytes of the struct.
    friend void PrintTo(const PressCase& pressCase, std::ostream* out) { *out << pressCase.name; }
};

class WebDisplayPresses : public testing::TestWithParam<PressCase> {};

TEST_P(WebDisplayPresses, CountOnlyAKeyGoingDown) {
    const PressCase& pressCase = GetParam();
    WebRun run;
    for (const PageKey& key : pressCase.events) {
        run.page.queue(key);
    }
    const DisplayEvents events = run.look();
    EXPECT_EQ(events.keyPressed, pressCase.keyPressed);
    EXPECT_EQ(events.keys.size(), pressCase.keys);
}

const PageKey repeatedA = with(pageKey("KeyA", "a"), [](PageKey& key) { key.repeat = true; });

INSTANTIATE_TEST_SUITE_P(
    WebDisplay, WebDisplayPresses,
    testing::Values(PressCase{"ALetter", {pageKey("KeyA", "a")}, true, 1},
                    PressCase{"AKeyWithoutText", {pageKey("F13", "F13")}, true, 0},
                    PressCase{"ShiftAlone", {shiftAlone}, false, 0},
                    PressCase{"CapsLock", {pageKey("CapsLock", "CapsLock")}, false, 0},
                    PressCase{"ARepeat", {repeatedA}, false, 1},
                    PressCase{"ShiftThenALetter",
                              {shiftAlone,
                               with(pageKey("KeyA", "A"), [](PageKey& key) { key.shift = true; })},
                              true,
                              1}),
    caseName<PressCase>);

TEST(WebDisplay, AModifierAloneDoesNotEndAWait) {
    WebRun run;
    run.page.typeAt(100ms, shiftAlone);
    run.page.typeAt(300ms, pageKey("KeyA", "a"));
    // No time limit is given, so only a key can end this wait. Had Shift ended it, the page would
    // stand at 100 ms with no key text.
    const DisplayEvents events = run.display.waitForEvents({.keyRoom = 15});
    EXPECT_EQ(events.keys, std::vector<std::string>{"a"});
    EXPECT_TRUE(events.keyPressed);
    EXPECT_EQ(run.page.elapsed(), 300ms);
}

TEST(WebDisplay, AWatchedFileIsReadableAtOnce) {
    WebRun run;
    // There is neither a time limit nor a key to come, so the watched descriptor alone must make
    // this return.
    const DisplayEvents events = run.display.waitForEvents({.keyRoom = 15, .readableFd = 3});
    EXPECT_TRUE(events.readable);
    EXPECT_TRUE(run.page.sleeps.empty());
    EXPECT_FALSE(run.look().readable) << "only a wait that watches a file";
}

TEST(WebDisplay, AWaitEndsAtItsTimeWithTheSleepItsWantAsks) {
    for (const auto& [want, kind] : {std::pair{EventWant::keysAndEvents, PageSleep::awaitingKey},
                                     std::pair{EventWant::eventsOnly, PageSleep::untilEvent}}) {
        // A fresh page for each want, so that elapsed time and the list of sleeps start from
        // nothing both times.
        WebRun run;
        const DisplayEvents events = run.waitFor(250ms, want);
        EXPECT_TRUE(events.keys.empty());
        EXPECT_FALSE(events.keyPressed);
        EXPECT_EQ(run.page.elapsed(), 250ms);
        // Asserted rather than expected, since the lines below index the first sleep.
        ASSERT_EQ(run.page.sleeps.size(), 1u);
        EXPECT_EQ(run.page.sleeps[0].until, DisplayClock::duration(250ms));
        EXPECT_EQ(run.page.sleeps[0].kind, kind);
    }
}

TEST(WebDisplay, AKeyTypedDuringAWaitEndsItThen) {
    WebRun run;
    run.page.typeAt(40ms, pageKey("Digit3", "3"));
    const DisplayEvents events = run.waitFor(250ms);
    EXPECT_EQ(events.keys, std::vector<std::string>{"3"});
    EXPECT_EQ(run.page.elapsed(), 40ms);
}

// A display whose keys share the page's one queue reports them during a tune too.
TEST(WebDisplay, EventsOnlyLooksReportKeysToo) {
    WebRun run;
    run.page.queue(pageKey("Digit4", "4"));
    EXPECT_EQ(run.look(EventWant::eventsOnly).keys, std::vector<std::string>{"4"});
    run.page.typeAt(20ms, pageKey("Digit5", "5"));
    const DisplayEvents during = run.waitFor(100ms, EventWant::eventsOnly);
    EXPECT_EQ(during.keys, std::vector<std::string>{"5"});
    EXPECT_TRUE(during.keyPressed);
}

// Tones relative to the first one, as the manual clock gives them for the same tune. The page
// sleeps over the ticks that only count a tone down: it wakes at each tone change (and at the
// tick before one, where the tune may come down to its last note), never in between.
TEST(WebDisplay, ATuneInTheBackgroundPlaysOnThroughAWaitWakingOnlyAtItsChanges) {
    constexpr std::string_view tune = "MBT180L16CDEFP16G";
    const TunePlayedAlone alone = playAlone(tune);

    WebRun run;
    RecordingToneGenerator speaker;
    TunePlayer player(run.clock, speaker);
    player.play(tune);  // returns at once
    // At T180 a quarter note lasts a third of a second, so the four notes, the pause and the last
    // note, six sixteenths, take about half a second. The wait outlasts the tune by far, which is
    // why the clock must have stopped by its end.
    const DisplayEvents events = run.waitFor(2s);
    EXPECT_TRUE(events.keys.empty());
    EXPECT_EQ(fromFirstTone(speaker.events()), fromFirstTone(alone.tones));
    EXPECT_FALSE(run.clock.running()) << "the tune has ended";
    EXPECT_EQ(run.page.elapsed(), 2s);

    // A set, so that several tone events on one tick count as a single change.
    std::set<std::uint64_t> changes;
    for (const ToneEvent& tone : speaker.events()) {
        changes.insert(tone.tick);
    }
    std::set<std::uint64_t> woken;
    // The last sleep is left out because it runs to the wait's own limit, not to a tick. Adding
    // one to the index, rather than subtracting from the size, keeps an empty list from wrapping
    // around.
    for (std::size_t sleep = 0; sleep + 1 < run.page.sleeps.size(); ++sleep) {
        const auto nanos = std::chrono::nanoseconds(run.page.sleeps[sleep].wokeAt).count();
        const std::uint64_t tick = tickAtNanos(nanos);
        // Turning the wake time into a tick and back gives the same nanoseconds only if the page
        // woke exactly at the start of a tick.
        ASSERT_EQ(tickStartNanos(tick), nanos) << "sleep " << sleep << " ends between ticks";
        EXPECT_TRUE(changes.count(tick) + changes.count(tick + 1) > 0)
            << "sleep " << sleep << " woke at tick " << tick << ", where nothing changes";
        woken.insert(tick);
    }
    // The loop above rules out needless wakes; this one rules out missed changes. The first change
    // is exempt, as the tune's start need not follow a sleep.
    for (const std::uint64_t change : changes) {
        EXPECT_TRUE(change == *changes.begin() || woken.count(change) > 0)
            << "no wake at the change of tick " << change;
    }
    EXPECT_EQ(run.page.sleeps.back().wokeAt, DisplayClock::duration(2s));
}

TEST(WebDisplay, AKeyDuringATuneEndsTheWaitAndTheTuneGoesOnInTheNextOne) {
    constexpr std::string_view tune = "MBT180L8CDEF";
    const TunePlayedAlone alone = playAlone(tune);

    WebRun run;
    RecordingToneGenerator speaker;
    TunePlayer player(run.clock, speaker);
    player.play(tune);
    run.page.typeAt(200ms, pageKey("KeyX", "x"));
    // Four eighths at T180 last about 667 ms, so a key at 200 ms arrives during the second note,
    // with the tune far from over.
    EXPECT_EQ(run.waitFor(2s).keys, std::vector<std::string>{"x"});
    EXPECT_EQ(run.page.elapsed(), 200ms);
    EXPECT_TRUE(run.clock.running());
    run.waitFor(2s);
    // Equal distances from the first tone show that splitting the tune over two waits neither lost
    // nor delayed a tick.
    EXPECT_EQ(fromFirstTone(speaker.events()), fromFirstTone(alone.tones));
}

TEST(WebDisplay, TheBlinksNextPhaseIsADeadlineOnThePagesClock) {
    WebRun run;
    // Moving off zero lets the test tell a deadline counted from the page's start from one counted
    // from the present moment.
    run.page.sleepUntil(run.page.now() + 1s, PageSleep::untilTime);  // the page ran a while
    EXPECT_FALSE(run.display.nextDeadline().has_value());
    TextScreen& screen = run.display.screen();
    // Adding the offset to a colour number asks for the same colour, blinking. The deadline is
    // absent before such text is shown and present after.
    screen.setColors(static_cast<Color>(static_cast<int>(Color::brightWhite) + blinkOffset));
    screen.print("Blink");
    run.display.show();
    const auto deadline = run.display.nextDeadline();
    ASSERT_TRUE(deadline.has_value());
    EXPECT_EQ(*deadline - run.page.start(),
              std::chrono::duration_cast<DisplayClock::duration>(nextBlinkChange(1s)));
    const std::size_t shows = run.page.shown.size();
    // No key is typed, so the wait runs to the deadline itself, and the next show must send
    // exactly one more picture.
    run.display.waitForEvents({.until = deadline, .keyRoom = 15});
    run.display.show();
    EXPECT_EQ(run.page.shown.size(), shows + 1) << "the blink's other phase";
}

TEST(WebDisplay, TheBellBeepsAndTheReportGoesOnTheScreen) {
    WebRun run;
    run.display.ring();
    EXPECT_EQ(run.beeps, 1);
    run.display.writeReport("Out of memory");
    // The report is 13 characters long and is read back from row 1, column 1.
    EXPECT_EQ(rowText(run.display.screen(), 1, 1, 13), "Out of memory");
}

}  // namespace
}  // namespace zarnobel
