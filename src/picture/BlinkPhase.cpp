#include "picture/BlinkPhase.h"

#include <cstdint>

#include "console/TimeUnits.h"

namespace zarnobel {
namespace {

// A phase lasts 16 frames at 70 Hz: 16 / 70 s. Counted as a fraction, so no error accumulates.
constexpr std::int64_t phaseFrames = 16;
constexpr std::int64_t framesPerSecond = 70;

std::int64_t phaseAt(DisplayTime time) {
    return time.count() * framesPerSecond / (phaseFrames * nanosPerSecond);
}

}  // namespace

bool blinkShowsGlyph(DisplayTime time) {
    return phaseAt(time) % 2 == 0;
}

DisplayTime nextBlinkChange(DisplayTime time) {
    const std::int64_t next = phaseAt(time) + 1;
    const std::int64_t numerator = next * phaseFrames * nanosPerSecond;
    return DisplayTime((numerator + framesPerSecond - 1) / framesPerSecond);
}

}  // namespace zarnobel
