// The real program's window under pressure on a virtual X display: a size its memory cannot
// hold, memory after a shrink, a flood of pointer events before a close, the display going away.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "TestFiles.h"
#include "WindowHarness.h"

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

class WindowUnderPressure : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start";
        char pattern[] = "/tmp/zarnobel-pressure-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work_ = pattern;
        std::ofstream(work_ / ".asoundrc") << "pcm.!default { type null }\n";
    }
    void TearDown() override { fs::remove_all(work_); }

    std::unique_ptr<e2e::WindowRun> start(const e2e::RunOptions& options = {}) {
        auto run = std::make_unique<e2e::WindowRun>(
            display_, work_, std::map<std::string, std::string>{{"HOME", work_.string()}},
            std::vector<std::string>{"--window"}, options);
        EXPECT_TRUE(run->waitForWindow()) << "no window titled Zarnobel";
        return run;
    }

    // The title screen at scale 2, once drawn and its key prompt shown after the intro tune's
    // play (0.39 s); a machine under load may take longer, so the picture must also hold still.
    static std::optional<e2e::Screenshot> titleShown(e2e::WindowRun& run) {
        const bool drawn = run.waitForPicture([](const e2e::Screenshot& shot) {
            return shot.width == 1472 && shot.height == 832 &&
                   std::any_of(shot.pixels.begin(), shot.pixels.end(),
                               [](std::uint32_t pixel) { return pixel != 0; });
        });
        if (!drawn) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(600ms);
        std::optional<e2e::Screenshot> shown = run.screenshot();
        for (int look = 0; look < 20 && shown; ++look) {
            std::this_thread::sleep_for(200ms);
            std::optional<e2e::Screenshot> again = run.screenshot();
            if (again && again->pixels == shown->pixels) {
                return again;
            }
            shown = std::move(again);
        }
        return shown;
    }

    e2e::VirtualDisplay display_{1600, 1000};
    fs::path work_;
};

// A window far larger than the screen, whose pixels the memory limit cannot hold: the program
// goes on, and at its old size shows what it showed before.
TEST_F(WindowUnderPressure, AWindowTooLargeForItsMemoryGoesOn) {
    if (sanitized) {
        GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than any limit";
    }
    auto run = start({.addressSpaceLimit = std::size_t{1} << 30U});
    const auto before = titleShown(*run);
    ASSERT_TRUE(before.has_value());
    run->resize(32767, 32767);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(run->waitExit(0ms), std::nullopt) << "the program ended";
    run->resize(1472, 832);
    EXPECT_TRUE(run->waitForPicture([&](const e2e::Screenshot& shot) {
        return shot.pixels == before->pixels;
    })) << "the title again";
    run->close();
    EXPECT_EQ(run->waitExit(), std::optional<int>(0));
}

// What a large window needed is given back once it is small again.
TEST_F(WindowUnderPressure, ShrinkingTheWindowGivesItsMemoryBack) {
    auto run = start();
    ASSERT_TRUE(titleShown(*run).has_value());
    const long small = residentKilobytes(run->pid());
    run->resize(8000, 8000);  // 244 MB of pixels
    std::this_thread::sleep_for(1s);
    run->resize(1472, 832);
    ASSERT_TRUE(titleShown(*run).has_value());
    EXPECT_LT(residentKilobytes(run->pid()), small + 50'000) << "kB resident, from " << small;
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
