// The speaker's waveform: a square wave of 1193180 / divisor Hz with equal high and low halves,
// exact to the sample over any length, or silence (zero samples) for the silence divisor.
#pragma once

#include <cstdint>

#include "sound/ToneClock.h"

namespace zarnobel {

class SquareWave {
  public:
    SquareWave(std::int64_t sampleRate, std::int16_t amplitude)
        : sampleRate_(sampleRate), amplitude_(amplitude) {}

    // Starts the new pitch at the beginning of a high half. Divisors up to the silence divisor
    // (tones at 66 kHz and more, above hearing and above any sample rate's reach) are silence.
    void setDivisor(std::uint16_t divisor);
    [[nodiscard]] bool silent() const { return cycle_ == 0; }

    // The phase runs in units of 1 / (toneClockHz) sample: a sample advances it by toneClockHz,
    // a whole cycle of the wave is sampleRate * divisor units.
    std::int16_t next() {
        if (cycle_ == 0) {
            return 0;
        }
        const std::int16_t sample = (2 * phase_ < cycle_) ? amplitude_ : negated(amplitude_);
        phase_ += toneClockHz;
        if (phase_ >= cycle_) {
            phase_ %= cycle_;
        }
        return sample;
    }

  private:
    static std::int16_t negated(std::int16_t value) { return static_cast<std::int16_t>(-value); }

    std::int64_t sampleRate_;
    std::int16_t amplitude_;
    std::uint64_t cycle_ = 0;
    std::uint64_t phase_ = 0;
};

}  // namespace zarnobel
