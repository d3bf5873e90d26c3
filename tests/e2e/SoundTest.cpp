// The program's sound end to end: ALSA's file device records what the speaker plays into a WAV
// file, which must hold every tone and gap of the tunes for exactly its ticks, at its pitch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "StreamRun.h"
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

}  // namespace
}  // namespace zarnobel::wav
