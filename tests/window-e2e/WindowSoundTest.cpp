// The program's sound with --window: the same speaker, so the same tones and gaps for exactly
// their ticks as on the terminal, recorded by ALSA's file device.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "TunesRecording.h"
#include "WindowHarness.h"
#include "WindowPictures.h"
#include "console/ProgramEnd.h"
#include "shell/ExitScreen.h"

namespace zarnobel {
namespace {

TEST(WindowSoundEndToEnd, TunesSoundForExactlyTheirTicksAtTheirPitches) {
    const e2e::VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    char pattern[] = "/tmp/zarnobel-window-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path home = pattern;
    const std::string wavPath = (home / "OUT.wav").string();
    std::ofstream(home / ".asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \""
                                      << wavPath << "\"; format \"wav\" }\n";
    TextScreen exitScreen;
    EXPECT_THROW(ExitScreen(exitScreen), ProgramEnd);
    {
        e2e::WindowRun run(display, home, {{"HOME", home.string()}});
        ASSERT_TRUE(run.waitForWindow());
        run.key("x 6");  // typed ahead, as the keys of standard input are
        // While the tunes play the test only reads the recording: a screenshot takes the display
        // server and the test as much time as a frame takes the program, which on two busy cores
        // delays the prompts between the tunes. The speaker renders behind real time: a close
        // before the recording holds the silence after the exit's cut would end it at the cut.
        const std::size_t soundsBeforeTheCut =
            2 * (wav::introTune.size() + wav::menuTune.size() + wav::acceptNotesBeforeTheCut) - 1;
        EXPECT_TRUE(e2e::waitUntil(
            [&] {
                const auto recording = wav::readWav(wavPath);
                const auto segments =
                    recording ? wav::segments(*recording) : std::vector<wav::Segment>{};
                return segments.size() > soundsBeforeTheCut + 1 && !segments.back().tone;
            },
            e2e::windowTimeout))
            << "the silence after the cut";
        EXPECT_TRUE(run.waitForPicture(shows(exitScreen))) << "the exit screen";
        run.close();
        EXPECT_EQ(run.waitExit(), std::optional<int>(0));
    }
    wav::expectTunesForKeysX6(wavPath, wav::AfterTheCut::silence);
    if (!testing::Test::HasFailure()) {
        std::filesystem::remove_all(home);
    }
}

}  // namespace
}  // namespace zarnobel
