// The program's sound end to end: ALSA's file device records what the speaker plays into a WAV
// file, which must hold every tone and gap of the tunes for exactly its ticks, at its pitch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "SoundExpectation.h"
#include "WavAnalysis.h"

extern char** environ;

namespace zarnobel::wav {
namespace {

struct Note {
    std::uint16_t divisor;
    int toneTicks;
    int gapTicks;
};

// The tunes as their records sound, in the order the program plays them for the keys "x6".
const std::vector<Note> introTune = {{4830, 70, 9}, {4830, 70, 9}, {4830, 70, 9}, {6087, 285, 40}};
const std::vector<Note> menuTune = {
    {904, 46, 6}, {760, 46, 6}, {603, 46, 6}, {1015, 46, 6}, {854, 46, 6}};
const std::vector<Note> acceptTune = {{2281, 46, 6}, {2032, 46, 6}, {1810, 46, 6}, {1706, 46, 6},
                                      {1521, 46, 6}, {1355, 46, 6}, {1207, 46, 6}, {1139, 46, 6}};
// acceptTune's play returns in the last tick of its B: the exit can cut no earlier than that.
constexpr std::size_t acceptNotesBeforeTheCut = 7;

std::vector<ExpectedSound> soundsOf(const std::vector<std::vector<Note>>& tunes) {
    std::vector<ExpectedSound> sounds;
    for (const auto& tune : tunes) {
        for (const Note& note : tune) {
            sounds.push_back({note.divisor, note.toneTicks});
            sounds.push_back({silentDivisor, note.gapTicks});
        }
    }
    return sounds;
}

// Runs the program in stream mode: standard input a pipe holding `keys`, standard output a file.
class StreamRun {
  public:
    StreamRun(const std::filesystem::path& directory, std::string_view keys) {
        int input[2];
        if (pipe(input) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        const std::string transcript = (directory / "transcript").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, transcript.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::vector<std::string> environment = environmentWithHome(directory);
        std::vector<char*> environmentPointers;
        for (const auto& entry : environment) {
            environmentPointers.push_back(const_cast<char*>(entry.c_str()));
        }
        environmentPointers.push_back(nullptr);
        char* const arguments[] = {const_cast<char*>(ZARNOBEL_BINARY), nullptr};
        if (posix_spawn(&child_, ZARNOBEL_BINARY, &actions, nullptr, arguments,
                        environmentPointers.data()) != 0) {
            child_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        if (write(input[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
            ADD_FAILURE() << "could not send the keys";
        }
        close(input[1]);
    }

    ~StreamRun() {
        if (child_ > 0 && !exitStatus_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }

    bool started() const { return child_ > 0; }

    // The exit status, or nothing if the program has not ended by the deadline.
    std::optional<int> awaitExit(std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!exitStatus_ && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) {
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return exitStatus_;
    }

  private:
    static std::vector<std::string> environmentWithHome(const std::filesystem::path& home) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string_view(*entry).substr(0, 5) != "HOME=") {
                environment.emplace_back(*entry);
            }
        }
        environment.push_back("HOME=" + home.string());
        return environment;
    }

    pid_t child_ = -1;
    std::optional<int> exitStatus_;
};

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

// Any key ends the title screen once introTune's play has returned, 6 chooses exit. menuTune
// follows introTune's last gap without a break, acceptTune follows menuTune's likewise, and the
// exit cuts acceptTune off somewhere after its B has begun its last tick.
TEST_F(SoundEndToEnd, TunesSoundForExactlyTheirTicksAtTheirPitches) {
    {
        StreamRun run(home_, "x6");
        ASSERT_TRUE(run.started());
        EXPECT_EQ(run.awaitExit(std::chrono::seconds(30)), std::optional<int>(0));
    }
    const auto recording = readWav(wavPath());
    ASSERT_TRUE(recording.has_value()) << "no mono 16-bit WAV at " << wavPath();
    const std::int64_t rate = recording->sampleRate;
    const auto expected = soundsOf({introTune, menuTune, acceptTune});
    const auto segments = wav::segments(*recording);

    ASSERT_FALSE(segments.empty());
    EXPECT_FALSE(segments.front().tone) << "the recording begins before the first note";
    const std::size_t sounds = segments.size() - 1;
    const std::size_t soundsBeforeTheCut =
        2 * (introTune.size() + menuTune.size() + acceptNotesBeforeTheCut) - 1;
    ASSERT_GE(sounds, soundsBeforeTheCut) << "the recording ends too soon";
    ASSERT_LE(sounds, expected.size()) << "more sounds than the tunes hold";
    for (std::size_t i = 0; i < sounds; ++i) {
        const bool cut = i + 1 == sounds;
        EXPECT_EQ(mismatch(segments[i + 1], expected[i], rate, cut), "")
            << "sound " << i << (cut ? ", the last, cut off by the exit" : "");
    }
}

}  // namespace
}  // namespace zarnobel::wav
