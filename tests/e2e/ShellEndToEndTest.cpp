// The real program in a pseudo-terminal: the title screen, the main menu, rejected keys, the exit
// screen, and the terminal given back intact on every end.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TerminalHarness.h"
#include "WavAnalysis.h"

namespace zarnobel::e2e {
namespace {

constexpr std::string_view titleHeading = "Zarnobel By: Tobiwick";

struct ShellEndToEnd : testing::Test {
    // Starts the program and waits for the title screen's key prompt.
    void startAtTitle(const LaunchOptions& options = {}) {
        harness.start(options);
        ASSERT_TRUE(harness.waitForText(2, 19, titleHeading));
        ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    }
    void startAtMainMenu(const LaunchOptions& options = {}) {
        startAtTitle(options);
        harness.send("x");
        ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    }
    // The program has ended with this status and left the terminal as it found it.
    void expectGivenBack(int status) {
        EXPECT_EQ(harness.waitExit(), status);
        EXPECT_EQ(harness.terminalSettingsChanges(), "");
        EXPECT_TRUE(harness.cursorVisible());
        // The terminal is never left inside a synchronized update.
        const std::string output = harness.output();
        const std::size_t begun = output.rfind("\x1b[?2026h");
        EXPECT_TRUE(begun == std::string::npos ||
                    output.find("\x1b[?2026l", begun) != std::string::npos);
        // An end of its own comes after the last frame: each update is ended once, as a second
        // end outside one is an error to some terminals (kitty logs it).
        if (status < 128) {
            EXPECT_EQ(occurrences(output, "\x1b[?2026l"), occurrences(output, "\x1b[?2026h"));
        }
    }
    static std::size_t occurrences(std::string_view text, std::string_view part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string_view::npos;
             at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

    TerminalHarness harness;
};

TEST_F(ShellEndToEnd, TitleScreenCellsInExactColours) {
    startAtTitle();
    const ScreenCell corner = harness.cell(1, 1);
    EXPECT_EQ(corner.character, U'\u2552');
    EXPECT_EQ(corner.foreground.kind, CellColor::Kind::Rgb);
    EXPECT_EQ(corner.foreground.cga, 13);
    EXPECT_EQ(corner.background.cga, 1);
    EXPECT_EQ(harness.textAt(3, 1, 2), "\u255E\u2550");
    EXPECT_EQ(harness.textAt(15, 79, 1), "\u255B");
    EXPECT_EQ(harness.cell(2, 19).foreground.cga, 9);
    EXPECT_EQ(harness.cell(2, 32).foreground.cga, 7);
    EXPECT_EQ(harness.textAt(2, 3, 7), "\u2591\u2592\u2593\u2588\u2593\u2592\u2591");
    EXPECT_EQ(harness.cell(2, 3).background.cga, 0) << "the title strips sit on black";
    EXPECT_EQ(harness.cell(23, 26).foreground.cga, 15);
    EXPECT_FALSE(harness.cursorVisible());
}

TEST_F(ShellEndToEnd, SixteenColourTerminalGetsAnsiColoursInCgaOrder) {
    LaunchOptions options;
    options.unsetEnvironment = {"COLORTERM"};
    startAtTitle(options);
    const ScreenCell corner = harness.cell(1, 1);
    EXPECT_EQ(corner.foreground.kind, CellColor::Kind::Indexed);
    EXPECT_EQ(corner.foreground.cga, 13);
    EXPECT_EQ(corner.background.cga, 1) << "CGA blue must not come out as ANSI red";
    EXPECT_EQ(harness.cell(4, 2).foreground.cga, 11);
}

TEST_F(ShellEndToEnd, MainMenuRejectsKeysWithoutChangingTheScreen) {
    startAtMainMenu();
    EXPECT_EQ(harness.textAt(5, 36, 9), "Main Menu");
    EXPECT_EQ(harness.textAt(8, 20, 28), "1) Review necessary supplies");
    EXPECT_EQ(harness.cell(8, 20).foreground.cga, 14);
    harness.readFor(std::chrono::milliseconds(300));
    const std::string menu = harness.screenText();
    const std::size_t bytes = harness.bytesReceived();
    for (const char* key : {"9", "0", "q", "\r", "\x1b[A", "\x1bOP", "\x03"}) {
        harness.send(key);
    }
    // Each rejected key sounds the error tune (345 ms) before the next is read.
    harness.readFor(std::chrono::milliseconds(3000));
    EXPECT_TRUE(harness.isRunning()) << "Ctrl-C is an ordinary key";
    EXPECT_EQ(harness.screenText(), menu);
    EXPECT_EQ(harness.bytesReceived(), bytes) << "rejected keys and polling write nothing";
}

// The tones of the recording so far within 1 % of the pitch.
int tonesNear(const std::string& wavPath, double hz) {
    const auto recording = wav::readWav(wavPath);
    int count = 0;
    for (const wav::Segment& segment :
         recording ? wav::segments(*recording) : std::vector<wav::Segment>{}) {
        count += segment.tone && std::abs(segment.frequency - hz) < hz / 100 ? 1 : 0;
    }
    return count;
}

// The prompt polls once the menu tune's play has returned, as its last note, F of octave 4,
// sounds. The error tune begins with G of octave 1, which only introTune has besides.
constexpr double menuTuneLastNoteHz = 1396.9;
constexpr double errorTuneFirstNoteHz = 196.0;

// The error tune ends with D of octave 1 (146.8 Hz), which no other tune has.
constexpr double errorTuneLastNoteHz = 146.832;
// Longer than the gap after the last note of the menu tune (6 ticks) and of the error tune: a
// silence this long after that note is the tune's end.
constexpr double afterATuneSeconds = 0.02;

// Counts the error tunes in a recording: its F (174.6 Hz) sounds in no other tune.
int errorTunesIn(const std::string& wavPath) {
    const auto recording = wav::readWav(wavPath);
    if (!recording) {
        return -1;
    }
    constexpr double errorTuneF = 174.614;
    int count = 0;
    for (const wav::Segment& segment : wav::segments(*recording)) {
        count += segment.tone && std::abs(segment.frequency - errorTuneF) < errorTuneF / 100;
    }
    return count;
}

// A slow link splits the sequences of keys. At the main menu each split key is still the key it
// is, rejected with the error tune, and no byte of it acts as a choice ("6" would quit, "1" open
// the supplies, "2" the equipment). A sequence cut short gives no key at all, and the choice
// typed after it, "6", is read afresh.
TEST_F(ShellEndToEnd, KeysSplitByASlowLinkAreTheKeysTheyAre) {
    const std::string wavPath = (harness.homeDirectory() / "OUT.wav").string();
    harness.writeHomeFile(".asoundrc", "pcm.!default { type file; slave.pcm \"null\"; file \"" +
                                           wavPath + "\"; format \"wav\" }\n");
    startAtMainMenu();
    ASSERT_TRUE(harness.waitFor(
        [&] { return wav::silentAfterToneNear(wavPath, menuTuneLastNoteHz, afterATuneSeconds); },
        defaultTimeout, "the menu tune's end"));
    const std::string menu = harness.screenText();
    const std::vector<std::vector<std::string>> rejectedKeys = {
        {"\x1b[6", "~"},         // PgDn
        {"\x1b[", "6", "~"},     // PgDn, cut twice
        {"\x1b[1", "A"},         // Up
        {"\x1b[1;5", "C"},       // Ctrl-Right
        {"\x1bO", "P"},          // F1
        {"\x1b[2", "4", ";2~"},  // Shift-F12
    };
    const std::vector<std::vector<std::string>> keysWithoutText = {
        {"\x1b[2", "x"},  // an unknown sequence
        {"\x1bO", "1"},   // an SS3 sequence no terminal sends
    };
    // Each part is read by the program before the next comes, a slow link's pause later.
    const auto sendSlowly = [&](const std::vector<std::string>& parts) {
        for (const std::string& part : parts) {
            harness.send(part);
            ASSERT_TRUE(harness.waitFor([&] { return harness.unreadInput() == 0; }, defaultTimeout,
                                        "the part read"));
            harness.readFor(std::chrono::milliseconds(150));
        }
    };
    // The next key comes once the error tune has ended, so that it is read as it comes.
    int errorTunes = 0;
    for (const auto& parts : rejectedKeys) {
        sendSlowly(parts);
        ++errorTunes;
        ASSERT_TRUE(harness.waitFor(
            [&] {
                return errorTunesIn(wavPath) == errorTunes &&
                       wav::silentAfterToneNear(wavPath, errorTuneLastNoteHz, afterATuneSeconds);
            },
            defaultTimeout, "the error tune's end"));
    }
    for (const auto& parts : keysWithoutText) {
        sendSlowly(parts);
        harness.readFor(std::chrono::milliseconds(400));
    }
    harness.send("\x1b[3");  // and nothing more
    harness.readFor(std::chrono::milliseconds(1500));
    EXPECT_TRUE(harness.isRunning());
    EXPECT_EQ(harness.screenText(), menu);
    harness.send("6");
    expectGivenBack(0);
    EXPECT_EQ(harness.textAt(2, 18, 29), "Thank you for using Zarnobel!");
    EXPECT_EQ(errorTunesIn(wavPath), static_cast<int>(rejectedKeys.size()));
}

TEST_F(ShellEndToEnd, ChoiceSixShowsTheExitScreenAndGivesTheTerminalBack) {
    startAtMainMenu();
    harness.send("6");
    expectGivenBack(0);
    EXPECT_EQ(harness.textAt(2, 18, 29), "Thank you for using Zarnobel!");
    EXPECT_EQ(harness.cell(2, 18).foreground.cga, 9);
    EXPECT_EQ(harness.cell(2, 18).background.cga, 1);
    EXPECT_EQ(harness.textAt(5, 36, 9), "         ") << "the main menu was cleared";
    EXPECT_EQ(harness.cursorPosition().row, 25) << "the shell prompt goes on the unused last row";
    EXPECT_EQ(harness.cursorPosition().column, 1);
}

TEST_F(ShellEndToEnd, KeysTypedAheadAreReadInOrder) {
    harness.start();
    harness.send("x6");  // during the intro tune
    expectGivenBack(0);
    EXPECT_EQ(harness.textAt(2, 18, 29), "Thank you for using Zarnobel!");
}

TEST_F(ShellEndToEnd, BellCharacterRingsOnceAfterTheTune) {
    harness.writeFile("recipe.lst", "ding\a dong\r\n");
    startAtMainMenu();
    harness.send("3");
    ASSERT_TRUE(harness.waitForText(1, 1, "ding dong"));
    ASSERT_TRUE(harness.waitFor([&] { return harness.bellCount() > 0; }));
    harness.readFor(std::chrono::milliseconds(300));
    EXPECT_EQ(harness.bellCount(), 1);
    harness.send("x6");
    expectGivenBack(0);
}

// Every signal whose default action ends the program, sent from outside while a prompt waits
// and while a tune plays: the terminal is given back, and the program ends as the signal ends it.
enum class Moment { atAPrompt, duringATune };

struct SignalCase {
    int signalNumber;
    Moment moment;
};

void PrintTo(const SignalCase& signalCase, std::ostream* out) {
    *out << "signal " << signalCase.signalNumber;
}

class EndSignal : public ShellEndToEnd, public testing::WithParamInterface<SignalCase> {};

TEST_P(EndSignal, GivesTheTerminalBackAndEndsAsTheSignalWould) {
    const auto [signalNumber, moment] = GetParam();
    const std::string wavPath = (harness.homeDirectory() / "OUT.wav").string();
    harness.writeHomeFile(".asoundrc", test::soundRecordedInto(wavPath));
    startAtMainMenu();
    ASSERT_TRUE(harness.waitFor([&] { return tonesNear(wavPath, menuTuneLastNoteHz) > 0; },
                                defaultTimeout, "the prompt, after the menu tune"));
    if (moment == Moment::duringATune) {
        const int gsBefore = tonesNear(wavPath, errorTuneFirstNoteHz);
        harness.send("9");  // the error tune, 345 ms
        ASSERT_TRUE(
            harness.waitFor([&] { return tonesNear(wavPath, errorTuneFirstNoteHz) > gsBefore; },
                            defaultTimeout, "the error tune sounding"));
    }
    harness.signal(signalNumber);
    expectGivenBack(128 + signalNumber);
    EXPECT_EQ(harness.endSignal(), signalNumber);
    EXPECT_EQ(harness.textAt(5, 36, 9), "Main Menu");
}

std::vector<SignalCase> endSignalCases() {
    std::vector<SignalCase> cases;
    for (const int signalNumber :
         {SIGTERM, SIGHUP,  SIGINT, SIGQUIT, SIGSEGV,   SIGABRT, SIGBUS,    SIGFPE,
          SIGILL,  SIGTRAP, SIGSYS, SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF,
          SIGXCPU, SIGXFSZ, SIGIO,  SIGPWR,  SIGSTKFLT, SIGPIPE, SIGRTMIN,  SIGRTMAX}) {
        for (const Moment moment : {Moment::atAPrompt, Moment::duringATune}) {
            cases.push_back({signalNumber, moment});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FromOutside, EndSignal, testing::ValuesIn(endSignalCases()),
                         [](const auto& signalCase) {
                             const SignalCase& param = signalCase.param;
                             const char* name = sigabbrev_np(param.signalNumber);
                             return (name != nullptr ? std::string(name) : "RT") +
                                    std::to_string(param.signalNumber) +
                                    (param.moment == Moment::atAPrompt ? "AtAPrompt"
                                                                       : "DuringATune");
                         });

// A signal ignored when the program starts ends nothing, as under nohup: it stays ignored.
TEST_F(ShellEndToEnd, SignalIgnoredAtStartStaysIgnored) {
    LaunchOptions options;
    options.ignoredSignals = {SIGHUP, SIGUSR1};
    startAtMainMenu(options);
    harness.signal(SIGHUP);
    harness.signal(SIGUSR1);
    harness.readFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(harness.isRunning());
    harness.send("6");
    expectGivenBack(0);
}

// A terminal that goes away while the hangup signal is ignored (nohup): the keys cannot be read
// any more, which is a failure and not the normal end.
TEST_F(ShellEndToEnd, TerminalThatHangsUpUnderNohupEndsWithStatusOne) {
    LaunchOptions options;
    options.ignoredSignals = {SIGHUP};
    startAtMainMenu(options);
    harness.hangUp();
    EXPECT_EQ(harness.waitExit(), 1);
}

// The frame (82 x 27) stands in the middle of a 100 x 30 window: terminal rows 2 to 28,
// columns 10 to 91; all around it the window is cleared to its default colours.
TEST_F(ShellEndToEnd, LargeTerminalCentresTheFramedGrid) {
    LaunchOptions options;
    options.size = {.columns = 100, .rows = 30};
    options.gridOrigin = {3, 11};
    startAtMainMenu(options);
    // The prompt can arrive before the frame's last row when the output comes in pieces.
    ASSERT_TRUE(harness.waitFor([&] { return harness.cell(26, 81).background.cga == 9; },
                                defaultTimeout, "the frame's bottom right corner"));
    EXPECT_EQ(harness.cell(0, 0).background.cga, 9) << "the main menu's light blue border";
    EXPECT_EQ(harness.cell(26, 81).background.cga, 9);
    EXPECT_EQ(harness.cell(10, 0).background.cga, 9);
    // Black around the frame, not the terminal's own background (white in a default xterm).
    for (const auto& [row, column] : {std::pair{-1, 0}, {10, -1}, {10, 82}, {27, 40}}) {
        EXPECT_EQ(harness.cell(row, column).background.cga, 0)
            << "outside the frame at " << row << "," << column;
    }
    EXPECT_EQ(harness.textAt(5, 36, 9), "Main Menu");
    harness.send("6");
    expectGivenBack(0);
    harness.setGridOrigin({1, 1});
    EXPECT_EQ(harness.cursorPosition(), (ScreenPosition{29, 1})) << "the shell prompt below";
}

TEST_F(ShellEndToEnd, SmallTerminalAsksToEnlargeAndComesBackWhole) {
    LaunchOptions options;
    options.size = {.columns = 60, .rows = 20};
    harness.start(options);
    ASSERT_TRUE(harness.waitFor(
        [&] { return harness.screenText().find("at least 80 columns") != std::string::npos; }));
    harness.resize({.columns = 80, .rows = 25});
    ASSERT_TRUE(harness.waitForText(2, 19, titleHeading));
    EXPECT_EQ(harness.textAt(4, 2, 19), "Welcome to Zarnobel");
    harness.send("x6");
    expectGivenBack(0);
}

// Keys typed while the notice hides the screen are dropped, also those typed while the title's
// tune plays: once the screen shows, the title waits for a key typed then, and only that key
// goes on.
TEST_F(ShellEndToEnd, KeysTypedDuringTheNoticeAreDropped) {
    LaunchOptions options;
    options.size = {.columns = 58, .rows = 15};
    harness.start(options);
    ASSERT_TRUE(harness.waitFor(
        [&] { return harness.screenText().find("at least 80 columns") != std::string::npos; }));
    harness.send(" 16");
    ASSERT_TRUE(harness.waitFor([&] { return harness.unreadInput() == 0; }, defaultTimeout,
                                "the keys read"));
    harness.resize({.columns = 80, .rows = 25});
    ASSERT_TRUE(harness.waitForText(2, 19, titleHeading));
    harness.readFor(std::chrono::milliseconds(1500));
    EXPECT_EQ(harness.textAt(4, 2, 19), "Welcome to Zarnobel") << "a key typed unseen went on";
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(5, 36, "Main Menu"));
    harness.send("6");
    expectGivenBack(0);
    EXPECT_EQ(harness.textAt(2, 18, 29), "Thank you for using Zarnobel!");
}

// The last screen is drawn for the terminal as it is at the end, even when it changed size while
// the last tune played and no key wait came after.
TEST_F(ShellEndToEnd, ResizeDuringTheLastTuneDrawsTheExitScreenAtTheNewSize) {
    LaunchOptions options;
    options.size = {.columns = 100, .rows = 30};
    options.gridOrigin = {3, 11};
    startAtMainMenu(options);
    harness.send("6");
    harness.resize({.columns = 80, .rows = 25});
    harness.setGridOrigin({1, 1});
    expectGivenBack(0);
    EXPECT_EQ(harness.textAt(2, 18, 29), "Thank you for using Zarnobel!");
    EXPECT_EQ(harness.cell(2, 18).background.cga, 1);
}

// Stopped from outside, the program gives the terminal back, and takes it over again and draws
// the whole screen anew when it continues. The harness's program leads a session of its own, so
// the kernel drops the stop itself (an orphaned process group): give-back, take-over and redraw
// follow each other at once, and the bytes show all three in order.
TEST_F(ShellEndToEnd, StopFromOutsideGivesTheTerminalBackAndRedrawsOnContinuing) {
    startAtMainMenu();
    const std::size_t before = harness.bytesReceived();
    harness.signal(SIGTSTP);
    const auto givenBackAndTakenOver = [&] {
        const std::string after = harness.output().substr(before);
        const std::size_t shown = after.find("\x1b[?25h");
        const std::size_t hidden = after.find("\x1b[?25l", shown);
        return shown != std::string::npos && hidden != std::string::npos &&
               after.find("Main Menu", hidden) != std::string::npos;
    };
    EXPECT_TRUE(harness.waitFor(givenBackAndTakenOver, defaultTimeout, "a stop and a redraw"));
    EXPECT_NE(harness.terminalSettingsChanges(), "") << "taken over again";
    EXPECT_EQ(harness.textAt(5, 36, 9), "Main Menu");
    harness.send("6");
    expectGivenBack(0);
}

// A stop that the program cannot see (SIGSTOP), while which the shell puts its own settings back
// and writes its line: continuing takes the terminal over again, hides the cursor and draws the
// whole screen anew over the shell's line.
TEST_F(ShellEndToEnd, ContinueAfterAnyStopTakesTheTerminalOverAndRedraws) {
    const std::string wavPath = (harness.homeDirectory() / "OUT.wav").string();
    harness.writeHomeFile(".asoundrc", test::soundRecordedInto(wavPath));
    startAtMainMenu();
    ASSERT_TRUE(harness.waitFor(
        [&] { return wav::silentAfterToneNear(wavPath, menuTuneLastNoteHz, afterATuneSeconds); },
        defaultTimeout, "the menu tune's end"));
    harness.signal(SIGSTOP);
    harness.restoreTerminalSettings();
    harness.writeAsShell("\x1b[?25h\x1b[25;1H[1]+  Stopped    zarnobel\x1b[2;1H$ fg");
    ASSERT_EQ(harness.terminalSettingsChanges(), "");
    const std::size_t before = harness.bytesReceived();
    harness.signal(SIGCONT);
    const auto redrawn = [&] {
        return harness.output().find("Main Menu", before) != std::string::npos &&
               harness.textAt(25, 1, 11) == "           " && harness.textAt(2, 1, 4) != "$ fg";
    };
    EXPECT_TRUE(harness.waitFor(redrawn, defaultTimeout, "the whole screen drawn again"));
    EXPECT_NE(harness.terminalSettingsChanges(), "") << "taken over again";
    EXPECT_FALSE(harness.cursorVisible());
    harness.send("6");  // taken at once, without Enter
    expectGivenBack(0);
}

// Keys from a pipe that never ends: the signal keys typed at the terminal still end the program
// as their signals do, and the stop key stops it (the harness's kernel drops the stop itself,
// as in an orphaned process group, so the program gives the terminal back and takes it over).
struct SignalKeyCase {
    const char* name;
    std::string_view key;
    int signalNumber;
};

TEST_F(ShellEndToEnd, SignalKeysAtTheTerminalWorkWhileKeysComeFromAPipe) {
    const SignalKeyCase cases[] = {
        {"Ctrl-C", "\x03", SIGINT},
        {"Ctrl-Backslash", "\x1c", SIGQUIT},
    };
    for (const SignalKeyCase& signalKey : cases) {
        SCOPED_TRACE(signalKey.name);
        TerminalHarness run;
        LaunchOptions options;
        options.inputFromPipe = true;
        run.start(options);
        ASSERT_TRUE(run.waitForText(23, 26, "Press any old key to continue:"));
        run.send(signalKey.key);
        EXPECT_EQ(run.waitExit(), 128 + signalKey.signalNumber);
        EXPECT_EQ(run.endSignal(), signalKey.signalNumber);
        EXPECT_EQ(run.terminalSettingsChanges(), "");
        EXPECT_TRUE(run.cursorVisible());
    }
    LaunchOptions options;
    options.inputFromPipe = true;
    harness.start(options);
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    const std::size_t before = harness.bytesReceived();
    harness.send("\x1a");  // Ctrl-Z
    const auto givenBackAndTakenOver = [&] {
        const std::string after = harness.output().substr(before);
        const std::size_t shown = after.find("\x1b[?25h");
        return shown != std::string::npos && after.find("\x1b[?25l", shown) != std::string::npos;
    };
    EXPECT_TRUE(harness.waitFor(givenBackAndTakenOver, defaultTimeout, "a stop"));
    harness.closeInput();
    expectGivenBack(0);
}

// The terminal's run needs no standard error: started with it closed, it runs as ever.
TEST_F(ShellEndToEnd, RunsAtTheTerminalWithStandardErrorClosed) {
    LaunchOptions options;
    options.standardErrorClosed = true;
    startAtMainMenu(options);
    harness.send("6");
    expectGivenBack(0);
    EXPECT_EQ(harness.textAt(2, 18, 29), "Thank you for using Zarnobel!");
}

// Standard output redirected: a resize of the terminal that stays the keyboard is no concern.
TEST_F(ShellEndToEnd, ResizeWithTheOutputRedirectedIsHarmless) {
    LaunchOptions options;
    options.outputFile = "transcript";
    harness.start(options);
    // Nothing comes on the terminal to wait on, so the transcript is looked at now and then.
    const auto transcriptShows = [&](std::string_view text) {
        for (int look = 0; look < 500; ++look) {
            std::ifstream transcript(harness.workDirectory() / "transcript", std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(transcript), {});
            if (bytes.find(text) != std::string::npos) {
                return true;
            }
            harness.readFor(std::chrono::milliseconds(20));
        }
        return false;
    };
    // Each resize is left a moment to wake the key wait before the key comes.
    ASSERT_TRUE(transcriptShows("Press any old key to continue:"));
    harness.resize({.columns = 100, .rows = 30});
    harness.readFor(std::chrono::milliseconds(300));
    harness.send("x");
    ASSERT_TRUE(transcriptShows("Choose One:"));
    harness.resize({.columns = 80, .rows = 25});
    harness.readFor(std::chrono::milliseconds(300));
    harness.send("6");
    expectGivenBack(0);
}

// Keys from a pipe, screen on the terminal: the terminal is still taken over, so that typing at
// it echoes nothing into the screen, the screen follows a resize while no key comes, and the end
// of the keys gives the terminal back.
TEST_F(ShellEndToEnd, KeysFromAPipeStillTakeTheTerminalOver) {
    LaunchOptions options;
    options.inputFromPipe = true;
    options.size = {.columns = 60, .rows = 20};
    harness.start(options);
    ASSERT_TRUE(harness.waitFor(
        [&] { return harness.screenText().find("at least 80 columns") != std::string::npos; }));
    EXPECT_NE(harness.terminalSettingsChanges(), "");
    harness.resize({.columns = 80, .rows = 25});
    ASSERT_TRUE(harness.waitForText(2, 19, titleHeading));
    harness.send("typed");
    harness.sendToInput("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    EXPECT_EQ(harness.textAt(16, 47, 5), "     ") << "nothing typed at the terminal echoed";
    harness.closeInput();  // the end of the keys is a normal end
    expectGivenBack(0);
    EXPECT_EQ(harness.textAt(5, 36, 9), "Main Menu") << "the last screen stays";
}

}  // namespace
}  // namespace zarnobel::e2e
