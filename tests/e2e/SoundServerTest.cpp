// The terminal program's tunes as a listener hears them through a sound server: ALSA's default
// device goes to a PulseAudio server of the test's own (an .asoundrc in the test's home), whose
// sink's monitor parec records. Every note of the intro, menu and error tunes must be there,
// whole, within 4 ms of its length and 3 % of its pitch, whatever the device's open and the
// server's start cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PulseServer.h"
#include "RecordedNotes.h"
#include "TerminalHarness.h"

namespace zarnobel::e2e {
namespace {

struct ExpectedNote {
    double lengthMillis;
    double pitchHertz;
};

constexpr double lengthTolerance = 4.0;  // ms
constexpr double pitchTolerance = 0.03;

// The tune tables' notes: B B B G, then E G B D F, then G E G F D.
const std::vector<ExpectedNote> introNotes = {
    {120.1, 246.9}, {120.1, 246.9}, {120.1, 246.9}, {489.2, 196.0}};
const std::vector<ExpectedNote> menuNotes = {
    {79.0, 1318.5}, {79.0, 1568.0}, {79.0, 1975.5}, {79.0, 1174.7}, {79.0, 1396.9}};
const std::vector<ExpectedNote> errorNotes = {
    {79.0, 196.0}, {79.0, 164.8}, {79.0, 196.0}, {79.0, 174.6}, {79.0, 146.8}};

// The ways a run meets the server.
struct ServerCase {
    const char* name;
    // Runs of the program on the server before the one heard: 0, its first client (cold).
    int earlierRuns;
    // parec's fragment: a short one keeps the null sink mixing just ahead of real time, as a
    // desktop's sink does; 0 (parec's default) lets it mix up to two seconds ahead, so that a new
    // stream takes its first block and then nothing for a second or more.
    int recorderLatencyMillis;
};

std::string describe(const RecordedNote& note) {
    std::ostringstream text;
    text.precision(1);
    text << std::fixed << note.lengthMillis << " ms at " << note.pitchHertz << " Hz";
    return text.str();
}

std::string describe(const std::vector<RecordedNote>& notes) {
    std::string text = std::to_string(notes.size()) + " notes heard:";
    for (const RecordedNote& note : notes) {
        text += " " + describe(note) + ";";
    }
    return text;
}

void PrintTo(const ServerCase& serverCase, std::ostream* out) {
    *out << serverCase.name;
}

class SoundThroughAServer : public testing::TestWithParam<ServerCase> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zarnobel-pulse-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        server_ = std::make_unique<PulseServer>(directory_ / "server");
        recording_ = std::make_unique<MonitorRecording>(*server_, directory_ / "monitor.raw",
                                                        GetParam().recorderLatencyMillis);
        ASSERT_TRUE(recording_->awaitRunning(std::chrono::seconds(20))) << "parec recorded nothing";
    }

    void TearDown() override {
        recording_.reset();
        server_.reset();
        if (HasFailure()) {
            std::cerr << "The recording and the server's log are kept in " << directory_ << "\n";
        } else {
            std::filesystem::remove_all(directory_);
        }
    }

    // Starts the program with ALSA's default device on the server.
    void start(TerminalHarness& harness) const {
        harness.writeHomeFile(".asoundrc", server_->asoundrc());
        LaunchOptions options;
        for (const auto& [name, value] : server_->clientEnvironment()) {
            options.environment[name] = value;
        }
        harness.start(options);
    }

    // The notes recorded from sample `from` on, once there are `count` of them.
    std::vector<RecordedNote> awaitNotes(std::size_t from, std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            auto notes = notesIn(recording_->samples(), MonitorRecording::sampleRate, from);
            if (notes.size() >= count || std::chrono::steady_clock::now() >= deadline) {
                return notes;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Waits until the recording ends in a silence of a third of a second, after whatever an
    // earlier run played; returns its length then.
    std::size_t awaitQuiet() const {
        const std::size_t quiet = MonitorRecording::sampleRate / 3;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const auto samples = recording_->samples();
            const bool silent =
                samples.size() >= quiet &&
                notesIn(samples, MonitorRecording::sampleRate, samples.size() - quiet).empty() &&
                std::all_of(samples.end() - static_cast<std::ptrdiff_t>(quiet), samples.end(),
                            [](std::int16_t sample) { return std::abs(sample) < 1000; });
            if (silent || std::chrono::steady_clock::now() >= deadline) {
                return samples.size();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::filesystem::path directory_;
    std::unique_ptr<PulseServer> server_;
    std::unique_ptr<MonitorRecording> recording_;
};

// Empty when the note is the expected one.
std::string mismatch(const RecordedNote& heard, const ExpectedNote& expected) {
    if (std::abs(heard.lengthMillis - expected.lengthMillis) > lengthTolerance ||
        std::abs(heard.pitchHertz - expected.pitchHertz) > pitchTolerance * expected.pitchHertz) {
        std::ostringstream text;
        text << describe(heard) << " where " << expected.lengthMillis << " ms at "
             << expected.pitchHertz << " Hz is due";
        return text.str();
    }
    return "";
}

// The title's intro tune, the main menu's tune, and the error tune of a key that is no choice:
// each heard whole, note by note, from its first sample.
TEST_P(SoundThroughAServer, EveryNoteOfTheTunesIsHeardWhole) {
    for (int run = 0; run < GetParam().earlierRuns; ++run) {
        TerminalHarness earlier;
        start(earlier);
        ASSERT_TRUE(earlier.waitForText(23, 26, "Press any old key to continue:"));
        earlier.signal(SIGTERM);
        ASSERT_EQ(earlier.waitExit(), 128 + SIGTERM);
    }
    const std::size_t from = awaitQuiet();

    TerminalHarness harness;
    start(harness);
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    const std::size_t intro = introNotes.size();
    const auto introHeard = awaitNotes(from, intro);
    ASSERT_GE(introHeard.size(), intro) << "the intro tune is not heard: " << describe(introHeard);
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    const std::size_t menu = intro + menuNotes.size();
    const auto menuHeard = awaitNotes(from, menu);
    ASSERT_GE(menuHeard.size(), menu) << "the menu tune is not heard: " << describe(menuHeard);
    harness.send("z");
    const std::size_t error = menu + errorNotes.size();
    const std::vector<RecordedNote> heard = awaitNotes(from, error);
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);

    std::vector<ExpectedNote> expected = introNotes;
    expected.insert(expected.end(), menuNotes.begin(), menuNotes.end());
    expected.insert(expected.end(), errorNotes.begin(), errorNotes.end());
    for (std::size_t i = 0; i < heard.size() && i < expected.size(); ++i) {
        std::cout << GetParam().name << " note " << i + 1 << ": " << describe(heard[i]) << "\n";
        EXPECT_EQ(mismatch(heard[i], expected[i]), "") << "note " << i + 1;
    }
    EXPECT_GE(heard.size(), expected.size()) << "notes are missing";
}

INSTANTIATE_TEST_SUITE_P(Runs, SoundThroughAServer,
                         testing::Values(ServerCase{"FirstClient", 0, 10},
                                         ServerCase{"LaterClient", 1, 10},
                                         ServerCase{"FirstClientOfASinkMixingAhead", 0, 0}),
                         [](const auto& serverCase) { return std::string(serverCase.param.name); });

}  // namespace
}  // namespace zarnobel::e2e
