// The speaker of a page, as a schedule: each tone becomes one square oscillator started and
// stopped at the time of its ticks, in seconds on the page's clock, a fixed latency behind them, as
// the ALSA speaker renders a fixed latency behind real time. The page's Web Audio code carries the
// commands out, on the audio clock.
#pragma once

#include <cstdint>
#include <functional>

#include "sound/ToneGenerator.h"

namespace zarnobel {

struct OscillatorStart {
    double frequency;  // Hz
    double atSeconds;  // on the page's clock
};

class ToneSchedule final : public ToneGenerator {
  public:
    using Start = std::function<void(const OscillatorStart&)>;
    using Stop = std::function<void(double atSeconds)>;

    // tickZeroSeconds is the page clock's time of tick 0, the latency included.
    ToneSchedule(double tickZeroSeconds, Start start, Stop stop);

    // A tone at the silence divisor or below is silence: the sounding one stops.
    void startTone(std::uint16_t divisor, std::uint64_t tick) override;
    void switchOff(std::uint64_t tick) override;

  private:
    [[nodiscard]] double secondsOf(std::uint64_t tick) const;

    double tickZeroSeconds_;
    Start start_;
    Stop stop_;
    bool sounding_ = false;
};

}  // namespace zarnobel
