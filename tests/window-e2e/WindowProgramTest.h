// The fixture of the tests that run the real program's window: a virtual X display of their own
// with room for a large window, and a folder of the test's own that the program runs in, removed
// after the test. The program's home is the test environment's (its sound as the run's
// environment says: ALSA's null device unless a test records it).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WindowHarness.h"

namespace zarnobel {

class WindowProgramTest : public testing::Test {
  public:
    static constexpr int displayWidth = 1600;
    static constexpr int displayHeight = 1000;

  protected:
    void SetUp() override {
        ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start";
        char pattern[] = "/tmp/zarnobel-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(work_); }

    // Starts the program with --window in the test's folder and waits for its window.
    std::unique_ptr<e2e::WindowRun> start(const e2e::RunOptions& options = {}) {
        auto run =
            std::make_unique<e2e::WindowRun>(display_, work_, std::map<std::string, std::string>{},
                                             std::vector<std::string>{"--window"}, options);
        EXPECT_TRUE(run->waitForWindow()) << "no window titled Zarnobel";
        return run;
    }

    e2e::VirtualDisplay display_{displayWidth, displayHeight};
    std::filesystem::path work_;
};

}  // namespace zarnobel
