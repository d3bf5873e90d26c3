#include "audio/OpeningSpeaker.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/ToneGenerator.h"

namespace zarnobel {
namespace {

struct Change {
    std::uint16_t divisor;
    std::uint64_t tick;
    friend bool operator==(const Change&, const Change&) = default;
};

// What a device was told, kept beyond its life, and word of its closing.
struct DeviceLog {
    std::mutex mutex;
    std::vector<Change> changes;
    std::promise<void> closed;

    std::vector<Change> snapshot() {
        const std::lock_guard lock(mutex);
        return changes;
    }
};

class RecordingDevice final : public ToneGenerator {
  public:
    explicit RecordingDevice(DeviceLog& log) : log_(log) {}
    ~RecordingDevice() override { log_.closed.set_value(); }
    void startTone(std::uint16_t divisor, std::uint64_t tick) override { record({divisor, tick}); }
    void switchOff(std::uint64_t tick) override { record({silenceDivisor, tick}); }

  private:
    void record(Change change) {
        const std::lock_guard lock(log_.mutex);
        log_.changes.push_back(change);
    }
    DeviceLog& log_;
};

// An open that returns only when the test lets it, then signals that it has.
struct HeldOpen {
    std::promise<bool> release;  // true: the device opens; false: none does
    std::promise<void> returned;

    OpeningSpeaker::Opener opener(DeviceLog& log) {
        return [this, &log]() -> std::unique_ptr<ToneGenerator> {
            const bool opens = release.get_future().get();
            std::unique_ptr<ToneGenerator> device;
            if (opens) {
                device = std::make_unique<RecordingDevice>(log);
            }
            returned.set_value();
            return device;
        };
    }
};

void awaitOpened(const OpeningSpeaker& speaker, HeldOpen& open) {
    open.returned.get_future().get();
    while (!speaker.opened()) {
        std::this_thread::yield();
    }
}

// Changes made while the device opens neither wait for it nor get lost: once it is open they
// reach it in their order, with their own ticks, and later ones follow them.
TEST(OpeningSpeaker, HandsTheChangesMadeWhileOpeningToTheDeviceInOrder) {
    DeviceLog log;
    HeldOpen open;
    OpeningSpeaker speaker(open.opener(log));
    speaker.beginOpening();
    speaker.startTone(4830, 10);
    speaker.switchOff(80);
    speaker.startTone(6087, 89);
    EXPECT_FALSE(speaker.opened());
    open.release.set_value(true);
    awaitOpened(speaker, open);
    speaker.switchOff(374);
    const std::vector<Change> expected = {
        {4830, 10}, {silenceDivisor, 80}, {6087, 89}, {silenceDivisor, 374}};
    EXPECT_EQ(log.snapshot(), expected);
}

// A speaker whose device is still opening ends without waiting for it; the device that the open
// brings afterwards is closed at once and told nothing.
TEST(OpeningSpeaker, EndsWithoutWaitingForAnOpenThatHangs) {
    DeviceLog log;
    HeldOpen open;
    auto speaker = std::make_unique<OpeningSpeaker>(open.opener(log));
    speaker->beginOpening();
    speaker->startTone(904, 3);
    speaker.reset();  // would never return if it waited for the open
    open.release.set_value(true);
    log.closed.get_future().get();
    EXPECT_TRUE(log.snapshot().empty());
}

constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

bool blockedHere(int signalNumber) {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signalNumber) == 1;
}

// The open runs in a thread that takes none of the signals the program handles, so a sound
// server's threads started from it take none either; the caller's own mask stays as it was while
// the open is under way, so the end signals reach it at once.
TEST(OpeningSpeaker, OpensInAThreadOfItsOwnThatTakesNoSignals) {
    std::promise<std::vector<bool>> openerBlocked;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    OpeningSpeaker speaker([&openerBlocked, released]() -> std::unique_ptr<ToneGenerator> {
        std::vector<bool> blocked;
        for (const int signalNumber : handled) {
            blocked.push_back(blockedHere(signalNumber));
        }
        openerBlocked.set_value(blocked);
        released.wait();
        return nullptr;
    });
    speaker.beginOpening();
    const std::vector<bool> inTheOpener = openerBlocked.get_future().get();
    for (std::size_t i = 0; i < std::size(handled); ++i) {
        EXPECT_TRUE(inTheOpener[i]) << "signal " << handled[i] << " reaches the opening thread";
        EXPECT_FALSE(blockedHere(handled[i])) << "signal " << handled[i] << " held off the caller";
    }
    release.set_value();
}

// The speaker is ready once the open has ended, with a device or without one; an open that
// hangs is waited for up to the bound and no longer.
TEST(OpeningSpeaker, IsReadyOnceTheOpenEndsOrTheBoundHasPassed) {
    using std::chrono::milliseconds;
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "a device opens" : "none opens");
        DeviceLog log;
        HeldOpen open;
        OpeningSpeaker speaker(open.opener(log), milliseconds(60'000));
        speaker.beginOpening();
        EXPECT_FALSE(speaker.awaitReady(milliseconds(0)));
        EXPECT_FALSE(speaker.awaitReady(milliseconds(20)));
        open.release.set_value(opens);
        EXPECT_TRUE(speaker.awaitReady(milliseconds(60'000)));
        EXPECT_EQ(speaker.opened(), opens);
        open.returned.get_future().get();
    }
    DeviceLog log;
    HeldOpen hanging;
    const auto start = std::chrono::steady_clock::now();
    OpeningSpeaker speaker(hanging.opener(log), milliseconds(200));
    speaker.beginOpening();
    EXPECT_FALSE(speaker.awaitReady(milliseconds(0)));
    while (!speaker.awaitReady(milliseconds(60'000))) {
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(200));
    EXPECT_FALSE(speaker.opened());
    hanging.release.set_value(false);
    hanging.returned.get_future().get();
}

// A device that does not open leaves a speaker that takes every change and sounds none.
TEST(OpeningSpeaker, StaysSilentWhenNoDeviceOpens) {
    DeviceLog log;
    HeldOpen open;
    OpeningSpeaker speaker(open.opener(log));
    speaker.beginOpening();
    open.release.set_value(false);
    open.returned.get_future().get();
    speaker.startTone(904, 3);
    speaker.switchOff(49);
    EXPECT_FALSE(speaker.opened());
}

// Nothing opens before the opening begins, however long a tune waits for the device (up to the
// bound, after which it counts as ready and silent); it begins once, whoever asks again.
TEST(OpeningSpeaker, OpensOnlyOnceBegunAndOnlyOnce) {
    using std::chrono::milliseconds;
    std::atomic<int> opens{0};
    std::promise<void> opened;
    OpeningSpeaker speaker(
        [&opens, &opened]() -> std::unique_ptr<ToneGenerator> {
            if (++opens == 1) {
                opened.set_value();
            }
            return nullptr;
        },
        milliseconds(200));
    speaker.startTone(904, 3);
    while (!speaker.awaitReady(milliseconds(60'000))) {
    }
    EXPECT_EQ(opens.load(), 0);
    speaker.beginOpening();
    speaker.beginOpening();
    opened.get_future().get();
    while (speakerOpeningUnderWay()) {
        std::this_thread::yield();
    }
    EXPECT_EQ(opens.load(), 1);
    EXPECT_FALSE(speaker.opened());
}

}  // namespace
}  // namespace zarnobel
