// The real program with --window on a virtual X display: its screens, pixel for pixel, against
// pictures worked out from the font table and the CGA palette for the screens the console core
// draws; keys typed as on a keyboard; the window's close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "ProgramScreens.h"
#include "TuneNotes.h"
#include "WavAnalysis.h"
#include "WindowHarness.h"
#include "WindowPictures.h"
#include "WindowProgramTest.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;

class WindowEndToEnd : public WindowProgramTest {
  protected:
    // A run whose sound ALSA writes into a recording in the test's folder.
    std::unique_ptr<e2e::WindowRun> startRecording() {
        return start({.environment = {.asoundrc = test::soundRecordedInto(recording())}});
    }
    [[nodiscard]] std::string recording() const { return (work_ / "OUT.wav").string(); }
};

TEST_F(WindowEndToEnd, TitleMainMenuPageAndExitPixelForPixel) {
    // Title, main menu, beer styles' two pages, the main menu again, exit.
    const Screens screens = screensFor({"x", "4", " ", " ", "6"});
    ASSERT_EQ(screens.atPolls.size(), 5U);
    auto run = start();

    EXPECT_TRUE(run->waitForPicture(shows(screens.atPolls[0]))) << "the title screen";
    run->key("x");
    EXPECT_TRUE(run->waitForPicture(shows(screens.atPolls[1]))) << "the main menu";
    run->key("4");
    EXPECT_TRUE(run->waitForPicture(shows(screens.atPolls[2]))) << "beer styles, first page";
    run->key("space space");
    EXPECT_TRUE(run->waitForPicture(shows(screens.atPolls[4]))) << "the main menu again";
    run->key("6");
    EXPECT_TRUE(run->waitForPicture(shows(screens.last))) << "the exit screen";
    EXPECT_EQ(run->waitExit(300ms), std::nullopt) << "the exit screen stays until a key";
    run->key("Return");
    EXPECT_EQ(run->waitExit(), std::optional<int>(0));
}

TEST_F(WindowEndToEnd, ClosingTheWindowIsANormalEnd) {
    const Screens screens = screensFor({"x"});
    auto run = start();
    ASSERT_TRUE(run->waitForPicture(shows(screens.atPolls[0])));
    run->close();
    EXPECT_EQ(run->waitExit(), std::optional<int>(0));
}

// A close while a huge file is read (100 GB, sparse: minutes to read) ends the program at once:
// well within the harness's deadline, which a machine under load may need much of.
TEST_F(WindowEndToEnd, ClosingTheWindowDuringAHugeReadEndsAtOnce) {
    { std::ofstream(work_ / "recipe.lst") << "Pale ale\r\n"; }
    std::filesystem::resize_file(work_ / "recipe.lst", std::uintmax_t{100} << 30);
    const Screens screens = screensFor({"x", "6"});
    auto run = start();
    ASSERT_TRUE(run->waitForPicture(shows(screens.atPolls[0])));
    run->key("x");
    ASSERT_TRUE(run->waitForPicture(shows(screens.atPolls[1]))) << "the main menu";
    run->key("3");
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::holdsOpen(run->pid(), work_ / "recipe.lst"); },
                               e2e::windowTimeout))
        << "the read under way";
    run->close();
    EXPECT_EQ(run->waitExit(), std::optional<int>(0));
}

// What a recording of introTune holds: its B notes sounded whole, and whether its G sounded.
struct IntroTuneHeard {
    int wholeBs = 0;
    int gs = 0;
};

constexpr double introBHz = 1'193'180.0 / tuneNotes::introTuneB;

IntroTuneHeard introTuneIn(const std::string& wavPath) {
    constexpr double introGHz = 1'193'180.0 / 6087;
    constexpr double introBToneTicks = 70;
    IntroTuneHeard heard;
    const auto recording = wav::readWav(wavPath);
    if (!recording) {
        return heard;
    }
    const double tickSamples = static_cast<double>(recording->sampleRate) * 2048 / 1'193'180;
    for (const auto& segment : wav::segments(*recording)) {
        const double ticks = static_cast<double>(segment.length) / tickSamples;
        const bool isB = segment.tone && std::abs(segment.frequency - introBHz) < 2.0;
        heard.wholeBs += isB && ticks > introBToneTicks - 2 ? 1 : 0;
        heard.gs += segment.tone && std::abs(segment.frequency - introGHz) < 2.0 ? 1 : 0;
    }
    return heard;
}

// introTune's play waits until its third B has sounded (0.39 s). A close sent once the first B
// is heard ends the program inside that wait: the tone stops before the third B is over, and
// the G never sounds. A test machine under load may send the close only after that wait; such a
// run proves nothing either way, so the test tries again, up to three runs. Without the close
// being answered during the wait, every run sounds the G.
TEST_F(WindowEndToEnd, ClosingTheWindowDuringATuneEndsAtOnce) {
    const std::string wavPath = recording();
    const auto soundsAB = [&wavPath] {
        const auto segments = wav::segmentsSoFar(wavPath);
        return std::any_of(segments.begin(), segments.end(), [](const wav::Segment& segment) {
            return segment.tone && std::abs(segment.frequency - introBHz) < 2.0;
        });
    };
    IntroTuneHeard heard;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::filesystem::remove(wavPath);
        {
            auto run = startRecording();
            ASSERT_TRUE(e2e::waitUntil(soundsAB, e2e::windowTimeout)) << "the intro's first B";
            run->close();
            ASSERT_EQ(run->waitExit(), std::optional<int>(0));
        }
        ASSERT_TRUE(wav::readWav(wavPath).has_value());
        heard = introTuneIn(wavPath);
        if (heard.wholeBs < 3 && heard.gs == 0) {
            break;
        }
    }
    EXPECT_LT(heard.wholeBs, 3) << "introTune's wait ran to its end";
    EXPECT_EQ(heard.gs, 0);
}

// Keys typed while tunes play (introTune, menuTune, acceptTune) wait in order for the prompts:
// the title takes x, the main menu 4, the first page of beer styles the space.
TEST_F(WindowEndToEnd, KeysTypedDuringTunesAreReadInOrder) {
    const Screens screens = screensFor({"x", "4", " "});
    ASSERT_EQ(screens.atPolls.size(), 3U);
    auto run = start();
    run->key("x 4 space");
    EXPECT_TRUE(run->waitForPicture(shows(screens.last))) << "beer styles, second page";
    run->close();
    EXPECT_EQ(run->waitExit(), std::optional<int>(0));
}

// How often the recording sounds errorTune: its last note, D of octave 1, is in no other tune.
int errorTunesIn(const std::string& wavPath) {
    constexpr double errorTuneLastNoteHz = 1'193'180.0 / tuneNotes::errorTuneLast;
    const auto recording = wav::readWav(wavPath);
    int count = 0;
    for (const auto& segment :
         recording ? wav::segments(*recording) : std::vector<wav::Segment>{}) {
        count += segment.tone && std::abs(segment.frequency - errorTuneLastNoteHz) < 1.0 ? 1 : 0;
    }
    return count;
}

// The main menu answers each key it does not take with errorTune, and a key that gives no key
// text with nothing: the recording counts the keys that arrived as key texts.
TEST_F(WindowEndToEnd, ExtendedKeysThatTerminalsCannotSendReachThePrompt) {
    const std::string wavPath = recording();
    const Screens screens = screensFor({"x", "6"});
    {
        auto run = startRecording();
        ASSERT_TRUE(run->waitForPicture(shows(screens.atPolls[0])));
        run->key("x");
        ASSERT_TRUE(run->waitForPicture(shows(screens.atPolls[1])));
        // Seven keys of the extended key table, then Ctrl-Break and Ctrl-Up, which give nothing.
        run->key("ctrl+Print shift+F11 ctrl+F12 alt+F12 ctrl+Prior alt+minus alt+equal");
        run->key("ctrl+Pause ctrl+Up");
        run->key("6");
        EXPECT_TRUE(run->waitForPicture(shows(screens.last))) << "the exit screen";
        run->close();
        EXPECT_EQ(run->waitExit(), std::optional<int>(0));
    }
    EXPECT_EQ(errorTunesIn(wavPath), 7);
}

// The fatal report stands on the window's screen where the console writes it, and the window
// waits for a key before the program ends with the error's number.
TEST_F(WindowEndToEnd, FatalReportWaitsForAKeyOnTheWindow) {
    const auto testFolder = std::filesystem::current_path();
    std::filesystem::current_path(work_);  // no recipe.lst there, as for the program
    Screens screens = screensFor({"x", "3"});
    std::filesystem::current_path(testFolder);
    ASSERT_TRUE(screens.fatal.has_value());
    TextScreen& report = screens.last;
    report.writeConsoleOutput(fatalReportText(*screens.fatal));
    report.writeConsoleOutput("\r\nHit any key to return to system");

    auto run = start();
    ASSERT_TRUE(run->waitForPicture(shows(screens.atPolls[0])));
    run->key("x");
    ASSERT_TRUE(run->waitForPicture(shows(screens.atPolls[1])));
    run->key("3");
    EXPECT_TRUE(run->waitForPicture(shows(report))) << "File not found, and the key prompt";
    EXPECT_EQ(run->waitExit(500ms), std::nullopt) << "it waits for a key";
    run->key("shift");
    EXPECT_EQ(run->waitExit(300ms), std::nullopt) << "a modifier alone is no key";
    run->key("space");
    EXPECT_EQ(run->waitExit(), std::optional<int>(53));
}

// The beep's pitch and length in ticks.
constexpr double beepHz = 1'193'180.0 / 1331;
constexpr double beepTicks = 64;

// How many whole beeps the recording holds so far.
int beepsIn(const std::string& wavPath) {
    const auto recording = wav::readWav(wavPath);
    if (!recording) {
        return 0;
    }
    const double tickSamples = static_cast<double>(recording->sampleRate) * 2048 / 1'193'180;
    int beeps = 0;
    for (const auto& segment : wav::segments(*recording)) {
        beeps += segment.tone && std::abs(segment.frequency - beepHz) < 2.0 &&
                         static_cast<double>(segment.length) / tickSamples > beepTicks - 1
                     ? 1
                     : 0;
    }
    return beeps;
}

// The bell character sounds one short tone on the speaker once acceptTune has ended.
TEST_F(WindowEndToEnd, BellIsAShortToneAfterTheTune) {
    const std::string wavPath = recording();
    std::ofstream(work_ / "recipe.lst", std::ios::binary) << "ding\a dong\r\n";
    {
        auto run = startRecording();
        run->key("x 3");
        ASSERT_TRUE(run->waitForPicture([](const e2e::Screenshot& shot) {
            // "ding dong" in 7 on 0 on row 1: the d's stem stands in its glyph's column 5.
            return shot.width > 0 && shot.at(2 * (8 + 5), 2 * (8 + 4)) == reference::rgbOf(7);
        })) << "the recipe's first line";
        EXPECT_TRUE(e2e::waitUntil([&] { return beepsIn(wavPath) > 0; }, e2e::windowTimeout))
            << "the beep after the tune";
        run->close();
        EXPECT_EQ(run->waitExit(), std::optional<int>(0));
    }
    const auto recording = wav::readWav(wavPath);
    ASSERT_TRUE(recording.has_value());
    const double tickSamples = static_cast<double>(recording->sampleRate) * 2048 / 1'193'180;
    int beeps = 0;
    int acceptTuneLastNotes = 0;
    for (const auto& segment : wav::segments(*recording)) {
        if (segment.tone && std::abs(segment.frequency - 1'193'180.0 / 1139) < 2.0) {
            ++acceptTuneLastNotes;
        }
        if (segment.tone && std::abs(segment.frequency - beepHz) < 2.0) {
            ++beeps;
            EXPECT_EQ(acceptTuneLastNotes, 1) << "the beep follows the tune";
            EXPECT_NEAR(static_cast<double>(segment.length) / tickSamples, beepTicks, 1);
        }
    }
    EXPECT_EQ(beeps, 1);
}

}  // namespace
}  // namespace zarnobel
