// The program's sound end to end: ALSA's file device records what the speaker plays into a WAV
// file, which must hold every tone and gap of the tunes for exactly its ticks, at its pitch; a
// device that hangs holds up nothing; and without ALSA's library the program runs silent.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StreamRun.h"
#include "TerminalHarness.h"
#include "TunesRecording.h"
#include "audio/AlsaLibrary.h"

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

// At the main menu the menu tune ends and the speaker stops its stream for the silence. The
// accept tune that a key plays after it still sounds every tone and gap for exactly its ticks,
// from its first sample, until the exit cuts it off.
TEST_F(SoundEndToEnd, ATuneAfterALongSilenceStartsOnItsSample) {
    e2e::TerminalHarness harness;
    harness.writeHomeFile(".asoundrc", "pcm.!default { type file; slave.pcm \"null\"; file \"" +
                                           wavPath() + "\"; format \"wav\" }\n");
    harness.start({.environment = {{"HOME", home_.string()}}});
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    // The menu tune's last note, then the silence after which the speaker stops its stream
    // (a quarter of a second after the last change).
    ASSERT_TRUE(harness.waitFor(
        [&] { return silentAfterToneNear(wavPath(), toneClockHz / menuTune.back().divisor, 0.25); },
        e2e::defaultTimeout, "the speaker's rest after the menu tune"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);

    const auto recording = readWav(wavPath());
    ASSERT_TRUE(recording.has_value());
    const std::int64_t rate = recording->sampleRate;
    const auto segments = wav::segments(*recording);
    const auto before = soundsOf({introTune, menuTune});
    const auto after = soundsOf({acceptTune});
    // The menu tune's last gap runs on into the silence, which is longer than the gap.
    const std::size_t silence = before.size();
    ASSERT_GE(segments.size(), silence + 2 * acceptNotesBeforeTheCut)
        << "the recording ends too soon";
    ASSERT_LE(segments.size(), silence + 1 + after.size()) << "more sounds than the tunes hold";
    for (std::size_t i = 0; i + 1 < before.size(); ++i) {
        EXPECT_EQ(mismatch(segments[i + 1], before[i], rate), "") << "sound " << i;
    }
    EXPECT_FALSE(segments[silence].tone);
    EXPECT_GT(segments[silence].length, static_cast<std::size_t>(rate / 10));
    for (std::size_t i = 0; silence + 1 + i < segments.size(); ++i) {
        const bool cut = silence + 2 + i == segments.size();
        EXPECT_EQ(mismatch(segments[silence + 1 + i], after[i], rate, cut), "")
            << "accept tune sound " << i << (cut ? ", the last, cut off by the exit" : "");
    }
}

// A sound device that hangs: its open never returns (ALSA's file device opens its file as the
// device opens, and a FIFO that nobody has opened for reading never lets that open return), or
// its writes never do (the FIFO's reader never reads, so the pipe fills within a second).
enum class Hang { inTheOpen, inTheWrites };

// The ways a run at the main menu ends: by choice 6, or by a signal from outside.
struct HangingCase {
    Hang hang;
    const char* ending;
    int signalNumber;  // 0: the key 6
    int exitStatus;
};

void PrintTo(const HangingCase& hanging, std::ostream* out) {
    *out << (hanging.hang == Hang::inTheOpen ? "open" : "writes") << ", " << hanging.ending;
}

std::vector<HangingCase> hangingCases() {
    std::vector<HangingCase> cases;
    for (const Hang hang : {Hang::inTheOpen, Hang::inTheWrites}) {
        cases.push_back({hang, "ChoiceSix", 0, 0});
        cases.push_back({hang, "Sigterm", SIGTERM, 128 + SIGTERM});
        cases.push_back({hang, "Sigint", SIGINT, 128 + SIGINT});
        cases.push_back({hang, "Sighup", SIGHUP, 128 + SIGHUP});
    }
    return cases;
}

class HangingSoundDevice : public testing::TestWithParam<HangingCase> {};

// A thread of the process waits in the kernel in a function of this name (its wchan): an open of
// a FIFO that nobody reads waits in wait_for_partner, a write to a full pipe in pipe_write (or
// anon_pipe_write, as newer kernels call it).
bool aThreadWaitsIn(pid_t process, std::string_view kernelFunction) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream wchan(task.path() / "wchan");
        std::string function;
        if (std::getline(wchan, function) && function.find(kernelFunction) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The title screen, the keys, the signals and the end go on without the device, and the
// terminal is given back.
TEST_P(HangingSoundDevice, HoldsUpNeitherTheScreenNorTheKeysNorTheEnd) {
    const HangingCase& hanging = GetParam();
    e2e::TerminalHarness harness;
    const auto fifo = harness.homeDirectory() / "unread.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    harness.writeHomeFile(".asoundrc", "pcm.!default { type file; slave.pcm \"null\"; file \"" +
                                           fifo.string() + "\"; format \"raw\" }\n");
    const int reader =
        hanging.hang == Hang::inTheWrites ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    harness.start();
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    // The device hangs: its open waits for a reader, or its writes for room in the pipe.
    const std::string_view hangsIn =
        hanging.hang == Hang::inTheOpen ? "wait_for_partner" : "pipe_write";
    ASSERT_TRUE(harness.waitFor([&] { return aThreadWaitsIn(harness.processId(), hangsIn); },
                                e2e::defaultTimeout, "the sound device hanging"));
    if (hanging.signalNumber == 0) {
        harness.send("6");
    } else {
        harness.signal(hanging.signalNumber);
    }
    EXPECT_EQ(harness.waitExit(), hanging.exitStatus);
    EXPECT_EQ(harness.terminalSettingsChanges(), "");
    EXPECT_TRUE(harness.cursorVisible());
    if (reader >= 0) {
        ::close(reader);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HangingSoundDevice, testing::ValuesIn(hangingCases()), [](const auto& hanging) {
        return std::string(hanging.param.hang == Hang::inTheOpen ? "OpenHangs" : "WritesHang") +
               hanging.param.ending;
    });

// Where the speaker would load ALSA's library from, as the dynamic loader finds it.
std::optional<std::string> alsaLibraryPath() {
    void* const handle = ::dlopen(alsaLibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::nullopt;
    }
    link_map* map = nullptr;
    std::optional<std::string> path;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) {
        path = map->l_name;
    }
    ::dlclose(handle);
    return path;
}

// The library's file hidden behind an empty one, in a mount namespace of the program's own: the
// speaker finds no library and stays silent, and the title, the keys and the end go on as ever.
// The file device never opens, so it writes no recording.
TEST(SoundWithoutTheLibrary, TheProgramRunsSilent) {
    const auto library = alsaLibraryPath();
    ASSERT_TRUE(library.has_value()) << alsaLibraryName << " is not installed";
    if (std::system("unshare -rm true > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no mount namespace here: unshare -rm fails";
    }
    e2e::TerminalHarness harness;
    const auto recording = harness.homeDirectory() / "OUT.wav";
    harness.writeHomeFile(".asoundrc", "pcm.!default { type file; slave.pcm \"null\"; file \"" +
                                           recording.string() + "\"; format \"wav\" }\n");
    harness.writeHomeFile("empty.so", "");
    harness.start({.program = "/usr/bin/unshare",
                   .arguments = {"-rm", "sh", "-c", "mount --bind \"$0\" \"$1\" && exec \"$2\"",
                                 (harness.homeDirectory() / "empty.so").string(), *library,
                                 ZARNOBEL_BINARY}});
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
    EXPECT_EQ(harness.terminalSettingsChanges(), "");
    EXPECT_FALSE(std::filesystem::exists(recording)) << "the speaker found a library";
}

// The threads of a process.
std::size_t threadCount(pid_t process) {
    std::error_code failure;
    const std::filesystem::directory_iterator tasks("/proc/" + std::to_string(process) + "/task",
                                                    failure);
    return failure ? 0 : static_cast<std::size_t>(std::distance(tasks, {}));
}

// ALSA's configuration named as /dev/zero, which ALSA would read without end, its memory growing
// by the second: the speaker stays silent and its opening thread ends, leaving the program's own
// two (the main one and the tick clock's).
TEST(SoundConfigurationNotARegularFile, LeavesTheSpeakerSilentAndTheOpeningEnds) {
    e2e::TerminalHarness harness;
    harness.start({.environment = {{"ALSA_CONFIG_PATH", "/dev/zero"}}});
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    EXPECT_TRUE(harness.waitFor([&] { return threadCount(harness.processId()) == 2; },
                                e2e::defaultTimeout, "the opening thread's end"));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
}

// A sound library whose constructor never returns: the opening thread holds the dynamic
// loader's lock for good, and the exit handlers would wait for it. Every end, at the terminal and
// with the keys and texts as streams, gives the terminal back and ends at once all the same.
TEST(SoundLibraryThatHangsAsItLoads, TheTerminalRunEndsAtChoiceSix) {
    e2e::TerminalHarness harness;
    harness.start({.environment = {{"LD_LIBRARY_PATH", ZARNOBEL_HANGING_SOUND_LIBRARY_DIR}}});
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
    EXPECT_EQ(harness.terminalSettingsChanges(), "");
    EXPECT_TRUE(harness.cursorVisible());
}

struct HangingLibraryStreamCase {
    const char* name;
    const char* keys;
    int exitStatus;
};

void PrintTo(const HangingLibraryStreamCase& run, std::ostream* out) {
    *out << run.name;
}

class SoundLibraryThatHangsInStreamMode : public testing::TestWithParam<HangingLibraryStreamCase> {
};

TEST_P(SoundLibraryThatHangsInStreamMode, EndsAtOnce) {
    const HangingLibraryStreamCase& run = GetParam();
    char pattern[] = "/tmp/zarnobel-hanging-library-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path directory = pattern;
    const auto result = e2e::runInStreamMode(
        directory, run.keys, {{"LD_LIBRARY_PATH", ZARNOBEL_HANGING_SOUND_LIBRARY_DIR}},
        std::chrono::seconds(20));
    EXPECT_EQ(result.exitStatus, std::optional<int>(run.exitStatus));
    std::filesystem::remove_all(directory);
}

// Choice 6, the end of the keys, and a fatal error (no recipe.lst: 53).
const HangingLibraryStreamCase hangingLibraryStreamCases[] = {
    {"ChoiceSix", "x6", 0},
    {"EndOfTheKeys", "x", 0},
    {"FatalError", "x3", 53},
};

INSTANTIATE_TEST_SUITE_P(Ends, SoundLibraryThatHangsInStreamMode,
                         testing::ValuesIn(hangingLibraryStreamCases),
                         [](const auto& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace zarnobel::wav
