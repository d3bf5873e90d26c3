#include "audio/AlsaSpeaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "SoundExpectation.h"
#include "WavAnalysis.h"
#include "audio/AlsaLibrary.h"
#include "audio/OpeningSpeaker.h"
#include "audio/TickEpoch.h"
#include "sound/TickGrid.h"

namespace zarnobel {
namespace {

std::uint64_t tickNow() {
    return tickAtNanos(monotonicNanos() - tickEpochNanos());
}

// The tick that began this long ago: a change stamped with it and handed over at once reaches the
// speaker exactly that late, however late the test's own thread woke.
std::uint64_t tickThisLongAgo(std::int64_t nanos) {
    return tickAtNanos(monotonicNanos() - tickEpochNanos() - nanos);
}

void sleepUntilTick(std::uint64_t tick, std::int64_t extraNanos = 0) {
    sleepUntilMonotonic(tickEpochNanos() + tickStartNanos(tick) + extraNanos);
}

class AlsaSpeakerToFile : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zarnobel-speaker-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string wavPath() const { return (directory_ / "speaker.wav").string(); }
    std::string device() const { return "file:FILE=" + wavPath() + ",FORMAT=wav"; }

    std::filesystem::path directory_;
};

// Changes stamped ahead of time and changes stamped 30 ms after their tick alike land on their
// own samples, and the file ends with the last sound: its switch-off is the last sample. The late
// tone is stamped from the clock as it is handed over, so a test thread that wakes late moves it
// on the grid but never makes it later than 30 ms.
TEST_F(AlsaSpeakerToFile, PlacesEveryChangeOnItsTickAndEndsWithTheLastSound) {
    auto speaker = AlsaSpeaker::open(alsaLibrary(), device().c_str());
    ASSERT_NE(speaker, nullptr) << "ALSA's file device did not open";
    const std::int64_t rate = speaker->sampleRate();
    const std::uint64_t t = tickNow() + 3;
    speaker->startTone(904, t);
    speaker->switchOff(t + 46);
    speaker->startTone(603, t + 52);
    speaker->switchOff(t + 92);
    sleepUntilTick(t + 97, 30'000'000);
    const std::uint64_t late = tickThisLongAgo(30'000'000);
    speaker->startTone(1015, late);
    speaker->switchOff(late + 46);
    sleepUntilTick(late + 47);
    speaker.reset();

    const auto recording = wav::readWav(wavPath());
    ASSERT_TRUE(recording.has_value());
    EXPECT_EQ(recording->sampleRate, rate);
    const auto segments = wav::segments(*recording);
    const std::vector<wav::ExpectedSound> expected = {
        {904, 46},
        {wav::silentDivisor, 6},
        {603, 40},
        {wav::silentDivisor, static_cast<int>(late - (t + 92))},
        {1015, 46}};
    ASSERT_EQ(segments.size(), expected.size() + 1) << "leading silence, then the sounds";
    EXPECT_FALSE(segments.front().tone);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(wav::mismatch(segments[i + 1], expected[i], rate), "") << "sound " << i;
    }
}

// Waits, with a generous bound, until the speaker has stopped its stream for a silence.
bool awaitRest(const AlsaSpeaker& speaker) {
    for (int round = 0; round < 500 && !speaker.resting(); ++round) {
        sleepUntilMonotonic(monotonicNanos() + 10'000'000);
    }
    return speaker.resting();
}

class AlsaSpeakerAfterIdle : public AlsaSpeakerToFile,
                             public testing::WithParamInterface<std::int64_t> {};

// Once a tone has ended and its silence has played out, the speaker stops its stream and its
// thread makes no more rounds, however long the silence lasts. The tune that ends the silence
// starts on the sample of its tick and keeps every length, also when its first change comes
// 30 ms after its tick, as from a clock thread that woke late.
TEST_P(AlsaSpeakerAfterIdle, RestsWithoutWakeUpsAndTheNextTuneStartsOnItsSample) {
    auto speaker = AlsaSpeaker::open(alsaLibrary(), device().c_str());
    ASSERT_NE(speaker, nullptr) << "ALSA's file device did not open";
    const std::int64_t rate = speaker->sampleRate();
    const std::uint64_t t = tickNow() + 3;
    speaker->startTone(4830, t);
    speaker->switchOff(t + 70);
    ASSERT_TRUE(awaitRest(*speaker)) << "the stream never stopped";
    const std::uint64_t rounds = speaker->renderRounds();
    sleepUntilMonotonic(monotonicNanos() + 400'000'000);
    EXPECT_EQ(speaker->renderRounds(), rounds) << "wake-ups while resting";

    const std::int64_t firstChangeLate = GetParam();
    const std::uint64_t u = firstChangeLate == 0 ? tickNow() + 1 : tickThisLongAgo(firstChangeLate);
    speaker->startTone(904, u);
    speaker->switchOff(u + 46);
    speaker->startTone(603, u + 52);
    speaker->switchOff(u + 98);
    sleepUntilTick(u + 99);
    speaker.reset();

    const auto recording = wav::readWav(wavPath());
    ASSERT_TRUE(recording.has_value());
    const auto segments = wav::segments(*recording);
    ASSERT_EQ(segments.size(), 6U) << "silence, a tone, the rest, two tones with a gap";
    EXPECT_EQ(wav::mismatch(segments[1], {4830, 70}, rate), "");
    EXPECT_FALSE(segments[2].tone);
    const std::vector<wav::ExpectedSound> tune = {{904, 46}, {wav::silentDivisor, 6}, {603, 46}};
    for (std::size_t i = 0; i < tune.size(); ++i) {
        EXPECT_EQ(wav::mismatch(segments[i + 3], tune[i], rate), "") << "sound " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(FirstChange, AlsaSpeakerAfterIdle,
                         testing::Values(std::int64_t{0}, std::int64_t{30'000'000}),
                         [](const auto& late) {
                             return late.param == 0 ? std::string("OnTime")
                                                    : std::string("StampedLate");
                         });

struct OpenedLate {
    const char* name;
    std::uint64_t opensAtTick;  // counted from the first tone's tick
    std::vector<wav::ExpectedSound> heard;
};

class AlsaSpeakerOpenedLate : public AlsaSpeakerToFile,
                              public testing::WithParamInterface<OpenedLate> {};

// A device that opens while a tune is under way sounds the changes made meanwhile on their own
// samples, as far back as its rendering reaches; a tone that ended well before is not heard. The
// changes are made by the opening thread itself as soon as the device is open and before the
// speaker takes it, stamped from the clock then: how long ALSA takes to open, or how late another
// thread wakes, does not move them against the device's start.
TEST_P(AlsaSpeakerOpenedLate, SoundsTheChangesMadeWhileItOpenedOnTheirSamples) {
    std::promise<ToneGenerator*> speakerMade;
    std::promise<void> changesMade;
    std::int64_t sampleRate = 0;
    std::uint64_t secondTone = 0;
    const std::string path = device();
    const std::uint64_t opensAtTick = GetParam().opensAtTick;
    // The tick grid starts with the first speaker or clock of the process: it must have run for
    // longer than the first tone is stamped back.
    sleepUntilTick(opensAtTick + 1);
    auto speaker = std::make_unique<OpeningSpeaker>(
        [&, path, made = speakerMade.get_future().share()]() -> std::unique_ptr<ToneGenerator> {
            ToneGenerator& opening = *made.get();
            auto opened = AlsaSpeaker::open(alsaLibrary(), path.c_str());
            const std::uint64_t t = tickThisLongAgo(tickStartNanos(opensAtTick));
            opening.startTone(904, t);
            opening.switchOff(t + 46);
            opening.startTone(603, t + 160);
            opening.switchOff(t + 206);
            sampleRate = opened ? opened->sampleRate() : 0;
            secondTone = t + 160;
            changesMade.set_value();  // nothing of the test's is touched after this
            return opened;
        });
    speaker->beginOpening();
    speakerMade.set_value(speaker.get());
    changesMade.get_future().wait();
    ASSERT_NE(sampleRate, 0) << "ALSA's file device did not open";
    while (!speaker->opened()) {
        sleepUntilMonotonic(monotonicNanos() + 1'000'000);
    }
    sleepUntilTick(secondTone + 47);
    speaker.reset();

    const auto recording = wav::readWav(wavPath());
    ASSERT_TRUE(recording.has_value());
    const auto segments = wav::segments(*recording);
    const auto& heard = GetParam().heard;
    ASSERT_EQ(segments.size(), heard.size() + 1) << "leading silence, then the sounds";
    EXPECT_FALSE(segments.front().tone);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(wav::mismatch(segments[i + 1], heard[i], sampleRate), "") << "sound " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlsaSpeakerOpenedLate,
    testing::Values(
        OpenedLate{"DuringTheFirstTone", 10, {{904, 46}, {wav::silentDivisor, 114}, {603, 46}}},
        OpenedLate{"LongAfterTheFirstTone", 150, {{603, 46}}}),
    [](const auto& opened) { return std::string(opened.param.name); });

// ALSA reports a device that does not exist on standard error unless told otherwise; on the
// program's terminal that would land in the middle of the screen.
TEST(AlsaSpeaker, AMissingDeviceFailsQuietly) {
    std::fflush(stderr);
    const int savedStderr = dup(STDERR_FILENO);
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), STDERR_FILENO);
    const auto speaker = AlsaSpeaker::open(alsaLibrary(), "zarnobel_no_such_device");
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    std::fseek(capture, 0, SEEK_END);
    const long diagnosticBytes = std::ftell(capture);
    std::fclose(capture);
    EXPECT_EQ(speaker, nullptr);
    EXPECT_EQ(diagnosticBytes, 0);
}

}  // namespace
}  // namespace zarnobel
