#include "sound/SquareWave.h"

#include "sound/ToneGenerator.h"

namespace zarnobel {

void SquareWave::setDivisor(std::uint16_t divisor) {
    // At 48,000 samples a second, divisor 1331 gives a cycle of 63,888,000 units; 18 gives 0,
    // silence.
    cycle_ = divisor <= silenceDivisor ? 0 : static_cast<std::uint64_t>(sampleRate_) * divisor;
    phase_ = 0;
}

}  // namespace zarnobel
