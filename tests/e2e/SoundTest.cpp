// The program's sound end to end: ALSA's file device records what the speaker plays into a WAV
// file, which must hold every tone and gap of the tunes for exactly its ticks, at its pitch; and
// a device whose open never returns holds up nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "StreamRun.h"
#include "TerminalHarness.h"
#include "TunesRecording.h"

namespace zarnobel::wav {
namespace {

class SoundEndToEnd : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zarnobel-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        std::ofstream(home_ / ".asoundrc")
            << "pcm.!default { type file; slave.pcm \"null\"; file \"" << wavPath()
            << "\"; format \"wav\" }\n";
    }

    void TearDown() override {
        if (HasFailure()) {
            std::cerr << "The recording is kept in " << home_ << "\n";
        } else {
            std::filesystem::remove_all(home_);
        }
    }

    std::string wavPath() const { return (home_ / "OUT.wav").string(); }

    std::filesystem::path home_;
};

TEST_F(SoundEndToEnd, TunesSoundForExactlyTheirTicksAtTheirPitches) {
    const auto run = e2e::runInStreamMode(home_, "x6", {{"HOME", home_.string()}});
    EXPECT_EQ(run.exitStatus, std::optional<int>(0));
    expectTunesForKeysX6(wavPath());
}

// The ways a run at the main menu ends: by choice 6, or by a signal from outside.
struct Ending {
    const char* name;
    int signalNumber;  // 0: the key 6
    int exitStatus;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class HangingSoundDevice : public testing::TestWithParam<Ending> {};

// ALSA's file device opens its file as the device opens, and a FIFO that nobody reads never lets
// that open return. The title screen, the keys, the signals and the end go on without the
// device, and the terminal is given back.
TEST_P(HangingSoundDevice, HoldsUpNeitherTheScreenNorTheKeysNorTheEnd) {
    e2e::TerminalHarness harness;
    const auto fifo = harness.homeDirectory() / "unread.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    harness.writeHomeFile(".asoundrc", "pcm.!default { type file; slave.pcm \"null\"; file \"" +
                                           fifo.string() + "\"; format \"raw\" }\n");
    harness.start();
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    const Ending& ending = GetParam();
    if (ending.signalNumber == 0) {
        harness.send("6");
    } else {
        harness.signal(ending.signalNumber);
    }
    EXPECT_EQ(harness.waitExit(), ending.exitStatus);
    EXPECT_EQ(harness.terminalSettingsChanges(), "");
    EXPECT_TRUE(harness.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Endings, HangingSoundDevice,
                         testing::Values(Ending{"ChoiceSix", 0, 0},
                                         Ending{"Sigterm", SIGTERM, 128 + SIGTERM},
                                         Ending{"Sigint", SIGINT, 128 + SIGINT},
                                         Ending{"Sighup", SIGHUP, 128 + SIGHUP}),
                         [](const auto& ending) { return std::string(ending.param.name); });

}  // namespace
}  // namespace zarnobel::wav
