#include "sound/TunePlayer.h"

#include <algorithm>
#include <chrono>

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
        if (const auto returnTick = downToLastNoteAt()) {
            returnTick_ = *returnTick;
            awaitUntil(lock, &TunePlayer::reachedReturnTick, &TunePlayer::returnTick);
        }
    }
}

void TunePlayer::stop() {
    const std::lock_guard lock(mutex_);
    queue_.clear();
    waitingNotes_ = 0;
    sounding_ = false;
    running_ = false;
    generator_.switchOff(clock_.currentTick());
}

bool TunePlayer::silent() const {
    const std::lock_guard lock(mutex_);
    return !sounding_ && queue_.empty();
}

bool TunePlayer::tickStep(std::uint64_t tick) {
    const std::lock_guard lock(mutex_);
    return advance(tick);
}

// Between two changes a step only counts a tick off the record sounding, which the ticks left
// give by themselves: the clock need not step them.
std::uint64_t TunePlayer::nextStepTick(std::uint64_t tick) const {
    const std::lock_guard lock(mutex_);
    return std::max(changeAt_, tick + 1);
}

bool TunePlayer::advance(std::uint64_t tick) {
    if (!running_) {
        return false;
    }
    if (tick < changeAt_) {
        return true;
    }
    if (queue_.empty()) {
        generator_.switchOff(tick);
        sounding_ = false;
        running_ = false;
        return false;
    }
    const ToneRecord record = queue_.pop();
    if (record.kind == ToneKind::note) {
        --waitingNotes_;
    }
    changeAt_ = tick + record.ticks;
    sounding_ = true;
    generator_.startTone(record.divisor, tick);
    return true;
}

// The tick at which waitingNotes is at most 1 and ticksLeft at most 1, as the tick steps go
// on: the last tick of the record during which at most one note is still to start. Nothing
// where that holds already with nothing sounding, or where the clock is idle.
std::optional<std::uint64_t> TunePlayer::downToLastNoteAt() const {
    if (!running_) {
        return std::nullopt;
    }
    std::size_t unstarted = waitingNotes_;
    if (unstarted <= 1) {
        return sounding_ ? std::optional(changeAt_ - 1) : std::nullopt;
    }
    std::uint64_t recordStart = changeAt_;
    for (std::size_t index = 0; index < queue_.size(); ++index) {
        const ToneRecord& record = queue_[index];
        unstarted -= record.kind == ToneKind::note ? 1 : 0;
        if (unstarted <= 1) {
            return recordStart + record.ticks - 1;
        }
        recordStart += record.ticks;
    }
    return std::nullopt;
}

std::uint16_t TunePlayer::waitingNotes() const {
    const std::lock_guard lock(mutex_);
    return waitingNotes_;
}

std::uint16_t TunePlayer::ticksLeft() const {
    const std::lock_guard lock(mutex_);
    if (!sounding_) {
        return 0;
    }
    const std::uint64_t now = clock_.currentTick();
    return static_cast<std::uint16_t>(changeAt_ > now ? changeAt_ - now : 1);
}

// A full queue starts the clock and waits for it to take a record out.
void TunePlayer::append(const ToneRecord& record) {
    Lock lock(mutex_);
    if (queue_.full()) {
        startClock();
        awaitUntil(lock, &TunePlayer::queueHasRoom, &TunePlayer::nextChange);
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
            whileWaiting_(std::chrono::steady_clock::now());
        }
    }
}

// Called with the lock held, as the clock expects. The run's first step takes the first record.
void TunePlayer::startClock() {
    if (!running_) {
        running_ = true;
        sounding_ = false;
        changeAt_ = clock_.start();
    }
}

// Lets the clock run, with the lock released, until `done` holds, which it does from tick `due`
// on. An idle clock changes nothing any more, so the wait ends with it too.
void TunePlayer::awaitUntil(Lock& lock, Condition done, DueTick due) {
    while (!(this->*done)() && running_) {
        const std::uint64_t tick = (this->*due)();
        lock.unlock();
        announceWait();
        attendUntil(tick);
        clock_.awaitTick(tick);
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

// The hook passes the time until the tick, so nothing wakes in between. It runs with the lock
// released, where the clock's tick steps go on, so an end thrown from it leaves no lock held;
// the tune is stopped before the end leaves play, so that nothing sounds on while the program
// unwinds.
void TunePlayer::attendUntil(std::uint64_t tick) {
    if (!whileWaiting_) {
        return;
    }
    try {
        whileWaiting_(clock_.tickTime(tick));
    } catch (...) {
        stop();
        throw;
    }
}

}  // namespace zarnobel
