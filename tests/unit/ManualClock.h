// Test stand-ins for the tune player's platform: a clock whose ticks run only when a test (or a
// waiting player) asks for them, so every tick count is exact, and a tone generator that records
// every call it gets.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <vector>

#include "sound/TickClock.h"
#include "sound/TickGrid.h"
#include "sound/ToneGenerator.h"

namespace zarnobel {

class ManualClock : public TickClock {
  public:
    // Steps every tick while running, or, as a clock that sleeps between changes, only the ticks
    // its target names.
    enum class Steps { everyTick, changesOnly };
    explicit ManualClock(Steps steps = Steps::everyTick)
        : stepsEveryTick_(steps == Steps::everyTick) {}

    void attach(TickTarget& target) override { target_ = &target; }
    // The run's first step is the next tick's.
    std::uint64_t start() override {
        running_ = !halted_;
        nextStep_ = tick_ + 1;
        return nextStep_;
    }
    // Runs the ticks up to `tick` itself; returns at once while idle.
    void awaitTick(std::uint64_t tick) override {
        while (running_ && tick_ < tick) {
            runTicks(1);
        }
    }
    // The grid's time of the tick counted from the steady clock's own zero: long past, so that a
    // wait until then never sleeps, and each tick's own.
    TimePoint tickTime(std::uint64_t tick) const override {
        return TimePoint(std::chrono::nanoseconds(tickStartNanos(tick)));
    }
    // The latest tick: the number of ticks that have passed so far, 0 before the first.
    std::uint64_t currentTick() const override { return tick_; }
    void halt() override {
        halted_ = true;
        running_ = false;
    }

    bool running() const { return running_; }
    // The tick steps run so far.
    std::uint64_t steps() const { return steps_; }

    // Lets `count` ticks pass; the tick step runs at each of them while the clock is running.
    void runTicks(std::uint64_t count) {
        for (; count > 0; --count) {
            ++tick_;
            if (running_ && target_ != nullptr && (stepsEveryTick_ || tick_ == nextStep_)) {
                ++steps_;
                running_ = target_->tickStep(tick_);
                nextStep_ = running_ ? target_->nextStepTick(tick_) : tick_ + 1;
            }
        }
    }

    // Lets ticks pass until the clock goes idle, at most `limit`; returns how many passed.
    std::uint64_t runUntilIdle(std::uint64_t limit = 10'000'000) {
        const std::uint64_t begin = tick_;
        while (running_ && tick_ - begin < limit) {
            runTicks(1);
        }
        return tick_ - begin;
    }

  private:
    bool stepsEveryTick_;
    TickTarget* target_ = nullptr;
    bool running_ = false;
    std::uint64_t nextStep_ = 0;
    std::uint64_t steps_ = 0;
    bool halted_ = false;
    std::uint64_t tick_ = 0;
};

struct ToneEvent {
    enum class Kind { startTone, switchOff };
    Kind kind;
    std::uint16_t divisor;  // 0 for switchOff
    std::uint64_t tick;

    bool operator==(const ToneEvent&) const = default;
};

inline ToneEvent toneStarted(std::uint16_t divisor, std::uint64_t tick) {
    return {ToneEvent::Kind::startTone, divisor, tick};
}
inline ToneEvent switchedOff(std::uint64_t tick) {
    return {ToneEvent::Kind::switchOff, 0, tick};
}

inline std::ostream& operator<<(std::ostream& out, const ToneEvent& event) {
    if (event.kind == ToneEvent::Kind::switchOff) {
        return out << "switchOff@" << event.tick;
    }
    return out << "startTone(" << event.divisor << ")@" << event.tick;
}

class RecordingToneGenerator : public ToneGenerator {
  public:
    void startTone(std::uint16_t divisor, std::uint64_t tick) override {
        events_.push_back(toneStarted(divisor, tick));
    }
    void switchOff(std::uint64_t tick) override { events_.push_back(switchedOff(tick)); }

    const std::vector<ToneEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    // How often a tone of this divisor was started: for a note that only one tune has (see
    // TuneNotes.h), how often that tune was played.
    int started(std::uint16_t divisor) const {
        return static_cast<int>(
            std::count_if(events_.begin(), events_.end(), [&](const auto& event) {
                return event.kind == ToneEvent::Kind::startTone && event.divisor == divisor;
            }));
    }

  private:
    std::vector<ToneEvent> events_;
};

}  // namespace zarnobel
