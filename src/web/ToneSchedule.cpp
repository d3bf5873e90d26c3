#include "web/ToneSchedule.h"

#include <utility>

#include "console/TimeUnits.h"
#include "sound/TickGrid.h"
#include "sound/ToneClock.h"

namespace zarnobel {

ToneSchedule::ToneSchedule(double tickZeroSeconds, Start start, Stop stop)
    : tickZeroSeconds_(tickZeroSeconds), start_(std::move(start)), stop_(std::move(stop)) {}

double ToneSchedule::secondsOf(std::uint64_t tick) const {
    return tickZeroSeconds_ +
           static_cast<double>(tickStartNanos(tick)) / static_cast<double>(nanosPerSecond);
}

// Every start begins a new oscillator, as the square wave begins each pitch at a new cycle.
void ToneSchedule::startTone(std::uint16_t divisor, std::uint64_t tick) {
    switchOff(tick);
    if (divisor <= silenceDivisor) {
        return;
    }
    sounding_ = true;
    start_({.frequency = static_cast<double>(toneClockHz) / divisor, .atSeconds = secondsOf(tick)});
}

void ToneSchedule::switchOff(std::uint64_t tick) {
    if (sounding_) {
        stop_(secondsOf(tick));
        sounding_ = false;
    }
}

}  // namespace zarnobel
