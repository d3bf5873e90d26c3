// Plays tune strings: reads them into tone records, queues them, and lets the clock feed them to
// the tone generator. One player for the whole run; its settings carry over between strings.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "console/TimeUnits.h"
#include "sound/TickClock.h"
#include "sound/ToneGenerator.h"
#include "sound/ToneQueue.h"
#include "sound/TuneSettings.h"

namespace zarnobel {

class TunePlayer : public TickTarget {
  public:
    TunePlayer(TickClock& clock, ToneGenerator& generator);

    // Reads and queues the whole string; in foreground mode waits until the tune is down to its
    // last note. A fault in the string raises error 5 through fatalError. A generator that is
    // still getting ready is waited for before the first note is queued.
    void play(std::string_view tune);
    // Drops every queued record, switches the sound off and leaves the clock idle.
    void stop();
    // Called just before play waits, so that the screen is shown before the tune sounds.
    void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }
    // Called about every whileWaitingTicks ticks, only while play waits (for the generator, for the
    // tune's end or for room in the queue), so that a display can answer its events during a tune.
    // It may throw to end the program: the tune stops at once and the end goes on up through play.
    void setWhileWaiting(std::function<void()> whileWaiting) {
        whileWaiting_ = std::move(whileWaiting);
    }
    static constexpr std::uint64_t whileWaitingTicks = 8;  // 13.7 ms
    // The same period while play waits for the generator to get ready, with the clock idle.
    static constexpr std::chrono::nanoseconds whileWaitingPeriod{
        static_cast<std::int64_t>(whileWaitingTicks) * tickNumerator * nanosPerSecond /
        tickDenominator};
    // No record sounding and none queued.
    bool silent() const;

    bool tickStep(std::uint64_t tick) override;
    // The steps within a record up to its last tick, and up to the one before where that may
    // bring the tune down to its last note (the tick at which a foreground play returns).
    [[nodiscard]] std::uint64_t quietTicks() const override;

    // For tests and benchmarks.
    const TuneSettings& settings() const { return settings_; }
    std::uint16_t waitingNotes() const;
    std::uint16_t ticksLeft() const;

  private:
    using Lock = std::unique_lock<std::mutex>;
    using Condition = bool (TunePlayer::*)() const;

    void awaitGenerator();
    void append(const ToneRecord& record);
    void startClock();
    void awaitUntil(Lock& lock, Condition done);
    void announceWait();
    void attendWhileWaiting();
    bool queueHasRoom() const { return !queue_.full(); }
    bool downToLastNote() const { return waitingNotes_ <= 1 && ticksLeft_ <= 1; }
    bool reachedLastNote() const { return reachedLastNote_; }
    bool advance(std::uint64_t tick);

    TickClock& clock_;
    ToneGenerator& generator_;
    TuneSettings settings_;
    // Guards what the clock's tick step shares with play: the queue, the counters, running_.
    mutable std::mutex mutex_;
    ToneQueue queue_;
    std::uint16_t waitingNotes_ = 0;
    std::uint16_t ticksLeft_ = 0;
    bool running_ = false;
    // downToLastNote has held at some tick since play began its final wait. A late clock runs
    // its missed ticks in one burst, and the one tick at which the tune is down to its last note
    // may lie inside it, so the tick step keeps the fact for the waiting play.
    bool reachedLastNote_ = false;
    std::function<void()> beforeWait_;
    bool waitAnnounced_ = false;  // beforeWait_ has run during this play
    std::function<void()> whileWaiting_;
    // The tick at which whileWaiting_ last ran, or the first tick seen waiting in this play.
    std::optional<std::uint64_t> attendedAt_;
};

}  // namespace zarnobel
