// Test stand-ins for the tune player's platform: a clock whose ticks run only when a test (or a
// waiting player) asks for them, so every tick count is exact, and a tone generator that records
// every call it gets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "sound/TickClock.h"
#include "sound/ToneGenerator.h"

namespace zarnobel {

class ManualClock : public TickClock {
  public:
    void attach(TickTarget& target) override { target_ = &target; }
    void start() override { running_ = !halted_; }
    // Runs the next tick itself; returns at once while idle.
    void awaitTick() override {
        if (running_) {
            runTicks(1);
        }
    }
    // The latest tick: the number of ticks that have passed so far, 0 before the first.
    std::uint64_t currentTick() const override { return tick_; }
    void halt() override {
        halted_ = true;
        running_ = false;
    }

    bool running() const { return running_; }

    // Lets `count` ticks pass; the tick step runs at each of them while the clock is running.
    void runTicks(std::uint64_t count) {
        for (; count > 0; --count) {
            ++tick_;
            if (running_ && target_ != nullptr) {
                running_ = target_->tickStep(tick_);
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
    TickTarget* target_ = nullptr;
    bool running_ = false;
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
