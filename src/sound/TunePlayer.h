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
    // Called while play waits (for the generator, for the tune's end or for room in the queue),
    // so that a display can answer its events during a tune: it is to pass the time until
    // `until`, when the wait's next tick begins (or return at once where that has passed). It
    // may throw to end the program: the tune stops at once and the end goes on up through play.
    using WhileWaiting = std::function<void(TickClock::TimePoint until)>;
    void setWhileWaiting(WhileWaiting whileWaiting) { whileWaiting_ = std::move(whileWaiting); }
    // How often the wait for a generator that is getting ready (with the clock idle) calls the
    // hook, in ticks and in time.
    static constexpr std::uint64_t whileWaitingTicks = 8;  // 13.7 ms
    static constexpr std::chrono::nanoseconds whileWaitingPeriod{
        static_cast<std::int64_t>(whileWaitingTicks) * tickNumerator * nanosPerSecond /
        tickDenominator};
    // No record sounding and none queued.
    bool silent() const;

    bool tickStep(std::uint64_t tick) override;
    [[nodiscard]] std::uint64_t nextStepTick(std::uint64_t tick) const override;

    // For tests and benchmarks.
    const TuneSettings& settings() const { return settings_; }
    std::uint16_t waitingNotes() const;
    std::uint16_t ticksLeft() const;

  private:
    using Lock = std::unique_lock<std::mutex>;
    using Condition = bool (TunePlayer::*)() const;
    using DueTick = std::uint64_t (TunePlayer::*)() const;

    void awaitGenerator();
    void append(const ToneRecord& record);
    void startClock();
    void awaitUntil(Lock& lock, Condition done, DueTick due);
    void announceWait();
    void attendUntil(std::uint64_t tick);
    bool queueHasRoom() const { return !queue_.full(); }
    bool reachedReturnTick() const { return clock_.currentTick() >= returnTick_; }
    std::uint64_t nextChange() const { return changeAt_; }
    std::uint64_t returnTick() const { return returnTick_; }
    std::optional<std::uint64_t> downToLastNoteAt() const;
    bool advance(std::uint64_t tick);

    TickClock& clock_;
    ToneGenerator& generator_;
    TuneSettings settings_;
    // Guards what the clock's tick step shares with play: the queue, the counters, running_.
    mutable std::mutex mutex_;
    ToneQueue queue_;
    std::uint16_t waitingNotes_ = 0;
    // While running: the tick at which the next step changes anything, the end of the record
    // sounding (its ticks left run out there), or the first tick of the run while none sounds.
    std::uint64_t changeAt_ = 0;
    bool sounding_ = false;
    bool running_ = false;
    // The tick at which play's final wait ends: the tune is down to its last note.
    std::uint64_t returnTick_ = 0;
    std::function<void()> beforeWait_;
    bool waitAnnounced_ = false;  // beforeWait_ has run during this play
    WhileWaiting whileWaiting_;
};

}  // namespace zarnobel
