// The real program's window under pressure on a virtual X display: a size its memory cannot
// hold, memory after a shrink, a flood of pointer events before a close, the display going away.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "ProgramScreens.h"
#include "TestFiles.h"
#include "TunesRecording.h"
#include "WindowHarness.h"
#include "WindowPictures.h"
#include "WindowProgramTest.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Resident memory of a process in kB, from its status file.
long residentKilobytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

class WindowUnderPressure : public WindowProgramTest {
  protected:
    // The screen shown at a poll for a key: the title's key prompt (0) or the main menu's (1).
    static std::optional<e2e::Screenshot> promptShown(e2e::WindowRun& run, std::size_t poll) {
        static const Screens screens = screensFor({"x", "6"});
        if (!run.waitForPicture(shows(screens.atPolls[poll]))) {
            return std::nullopt;
        }
        return run.lastScreenshot();
    }
    static std::optional<e2e::Screenshot> titleShown(e2e::WindowRun& run) {
        return promptShown(run, 0);
    }
};

// A window far larger than the screen, whose pixels the memory limit cannot hold: the program
// goes on, and at its old size shows what it showed before.
TEST_F(WindowUnderPressure, AWindowTooLargeForItsMemoryGoesOn) {
    if (sanitized) {
        GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than any limit";
    }
    const fs::path wavPath = work_ / "OUT.wav";
    auto run = start({.addressSpaceLimit = std::size_t{1} << 30U,
                      .environment = {.asoundrc = test::soundRecordedInto(wavPath)}});
    ASSERT_TRUE(titleShown(*run).has_value());
    run->resize(32767, 32767);
    // The key goes to the window at its new size; the main menu's tune sounds once the program
    // has taken the key, and so the resize before it, and drawn the main menu, or tried to.
    run->key("x");
    const std::size_t introSegments = 1 + wav::soundsOf({wav::introTune}).size();
    EXPECT_TRUE(e2e::waitUntil(
        [&] {
            const auto recording = wav::readWav(wavPath.string());
            return recording && wav::segments(*recording).size() > introSegments;
        },
        e2e::windowTimeout))
        << "the main menu's tune";
    EXPECT_EQ(run->waitExit(0ms), std::nullopt) << "the program ended";
    run->resize(1472, 832);
    EXPECT_TRUE(promptShown(*run, 1).has_value()) << "the main menu at the old size";
    run->close();
    EXPECT_EQ(run->waitExit(), std::optional<int>(0));
}

// What a large window needed is given back once it is small again.
TEST_F(WindowUnderPressure, ShrinkingTheWindowGivesItsMemoryBack) {
    auto run = start();
    ASSERT_TRUE(titleShown(*run).has_value());
    const long small = residentKilobytes(run->pid());
    run->resize(8000, 8000);  // 244 MB of pixels, of which the program has drawn 100 MB at least
    ASSERT_TRUE(e2e::waitUntil([&] { return residentKilobytes(run->pid()) > small + 100'000; },
                               e2e::windowTimeout))
        << "kB resident: " << residentKilobytes(run->pid()) << ", not the large window's pixels";
    run->resize(1472, 832);
    ASSERT_TRUE(titleShown(*run).has_value());
    // The title's pixels stay in the window's corner until the program draws again, so the
    // picture alone does not say that the small size has been taken: the memory does.
    EXPECT_TRUE(e2e::waitUntil([&] { return residentKilobytes(run->pid()) < small + 50'000; },
                               e2e::windowTimeout))
        << "kB resident: " << residentKilobytes(run->pid()) << ", from " << small;
    run->close();
    EXPECT_EQ(run->waitExit(), std::optional<int>(0));
}

struct FloodCase {
    const char* name;
    std::function<void(e2e::WindowRun&)> flood;
};

// More events than SDL's event queue holds, and then the window manager's close: pointer motions,
// which the program has no use for, and presses of a modifier, which are no key press of their own.
TEST_F(WindowUnderPressure, ACloseBehindAFloodOfEventsEndsTheProgram) {
    const FloodCase cases[] = {
        {"PointerMotions", [](e2e::WindowRun& run) { run.floodWithPointerMotions(70'000); }},
        {"ShiftPresses", [](e2e::WindowRun& run) { run.floodWithKeyPresses("Shift_L", 70'000); }},
    };
    for (const FloodCase& floodCase : cases) {
        SCOPED_TRACE(floodCase.name);
        auto run = start();
        ASSERT_TRUE(titleShown(*run).has_value());
        floodCase.flood(*run);
        run->close();
        EXPECT_EQ(run->waitExit(), std::optional<int>(0));
    }
}

// The X server ends under the window: the program says so once, in its own words, and ends.
TEST_F(WindowUnderPressure, TheDisplayGoingAwayIsSaidOnce) {
    const fs::path errors = work_ / "errors.txt";
    auto run = start({.errorOutput = errors});
    ASSERT_TRUE(titleShown(*run).has_value());
    display_.stop();
    EXPECT_EQ(run->waitExit(), std::optional<int>(1));
    EXPECT_EQ(contentsOf(errors), "zarnobel: the display has gone away\n");
}

}  // namespace
}  // namespace zarnobel
