#include "sound/TunePlayer.h"

#include "sound/SoundRecords.h"
#include "sound/TuneReader.h"

namespace zarnobel {

TunePlayer::TunePlayer(TickClock& clock, ToneGenerator& generator)
    : clock_(clock), generator_(generator) {
    clock_.attach(*this);
}

// Each record goes into the queue as soon as its note is read, so a fault later in the string
// leaves the earlier records queued but, with an idle clock, unsounded.
void TunePlayer::play(std::string_view tune) {
    waitAnnounced_ = false;
    attendedAt_.reset();
    bool appended = false;
    TuneReader reader(tune, settings_);
    while (const auto sound = reader.next()) {
        if (!appended) {
            awaitGenerator();
        }
        const SoundRecords parts = soundRecords(*sound, settings_);
        for (std::size_t part = 0; part < parts.count; ++part) {
            append(parts.records[part]);
        }
        appended = true;
    }
    Lock lock(mutex_);
    if (appended) {
        startClock();
    }
    if (settings_.mode == PlayMode::foreground) {
        reachedLastNote_ = downToLastNote();
        awaitUntil(lock, &TunePlayer::reachedLastNote);
    }
}

void TunePlayer::stop() {
    const std::lock_guard lock(mutex_);
    queue_.clear();
    waitingNotes_ = 0;
    ticksLeft_ = 0;
    running_ = false;
    generator_.switchOff(clock_.currentTick());
}

bool TunePlayer::silent() const {
    const std::lock_guard lock(mutex_);
    return ticksLeft_ == 0 && queue_.empty();
}

bool TunePlayer::tickStep(std::uint64_t tick) {
    const std::lock_guard lock(mutex_);
    const bool more = advance(tick);
    reachedLastNote_ = reachedLastNote_ || downToLastNote();
    return more;
}

std::uint64_t TunePlayer::quietTicks() const {
    const std::lock_guard lock(mutex_);
    if (!running_ || ticksLeft_ < 2) {
        return 0;
    }
    const std::uint64_t countdown = ticksLeft_ - 1U;
    return waitingNotes_ <= 1 ? countdown - 1U : countdown;
}

bool TunePlayer::advance(std::uint64_t tick) {
    if (!running_) {
        return false;
    }
    if (ticksLeft_ > 0 && --ticksLeft_ > 0) {
        return true;
    }
    if (queue_.empty()) {
        generator_.switchOff(tick);
        running_ = false;
        return false;
    }
    const ToneRecord record = queue_.pop();
    if (record.kind == ToneKind::note) {
        --waitingNotes_;
    }
    ticksLeft_ = record.ticks;
    generator_.startTone(record.divisor, tick);
    return true;
}

std::uint16_t TunePlayer::waitingNotes() const {
    const std::lock_guard lock(mutex_);
    return waitingNotes_;
}

std::uint16_t TunePlayer::ticksLeft() const {
    const std::lock_guard lock(mutex_);
    return ticksLeft_;
}

// A full queue starts the clock and waits for it to take a record out.
void TunePlayer::append(const ToneRecord& record) {
    Lock lock(mutex_);
    if (queue_.full()) {
        startClock();
        awaitUntil(lock, &TunePlayer::queueHasRoom);
    }
    queue_.push(record);
    if (record.kind == ToneKind::note) {
        ++waitingNotes_;
    }
}

// A generator that is still getting ready holds back the tune's first record, so that no note
// of it is lost to the wait: the clock starts, and the tune with it, once the generator is ready.
// The screen is shown first and the display answered meanwhile, as during a tune; an end thrown
// from there leaves nothing sounding.
void TunePlayer::awaitGenerator() {
    if (generator_.awaitReady(std::chrono::nanoseconds::zero())) {
        return;
    }
    announceWait();
    while (!generator_.awaitReady(whileWaitingPeriod)) {
        if (whileWaiting_) {
            whileWaiting_();
        }
    }
}

// Called with the lock held, as the clock expects.
void TunePlayer::startClock() {
    if (!running_) {
        running_ = true;
        clock_.start();
    }
}

// Lets the clock run, with the lock released, until `done` holds. An idle clock changes nothing
// any more, so the wait ends with it too.
void TunePlayer::awaitUntil(Lock& lock, Condition done) {
    while (!(this->*done)() && running_) {
        lock.unlock();
        announceWait();
        clock_.awaitTick();
        attendWhileWaiting();
        lock.lock();
    }
}

// Nothing is drawn while play runs, so the screen need only be shown before its first wait.
void TunePlayer::announceWait() {
    if (!waitAnnounced_) {
        waitAnnounced_ = true;
        if (beforeWait_) {
            beforeWait_();
        }
    }
}

// The wait already wakes at every tick, so the period is counted in ticks: no wake-up of its own,
// and none at all without a hook. The hook runs with the lock released, where the clock's tick
// steps go on, so an end thrown from it leaves no lock held; the tune is stopped before the end
// leaves play, so that nothing sounds on while the program unwinds.
void TunePlayer::attendWhileWaiting() {
    if (!whileWaiting_) {
        return;
    }
    const std::uint64_t tick = clock_.currentTick();
    if (!attendedAt_) {
        attendedAt_ = tick;
        return;
    }
    if (tick - *attendedAt_ < whileWaitingTicks) {
        return;
    }
    attendedAt_ = tick;
    try {
        whileWaiting_();
    } catch (...) {
        stop();
        throw;
    }
}

}  // namespace zarnobel
