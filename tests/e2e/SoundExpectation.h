// What a recorded segment should be: a tone of 1193180 / divisor Hz, or silence, lasting a given
// number of clock ticks, and how to tell where a segment falls short of it.
#pragma once

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "WavAnalysis.h"

namespace zarnobel::wav {

inline constexpr std::uint16_t silentDivisor = 18;
inline constexpr double toneClockHz = 1'193'180;
inline constexpr double secondsPerTick = 2048 / toneClockHz;
inline constexpr double pitchTolerance = 0.002;

struct ExpectedSound {
    std::uint16_t divisor;  // silentDivisor for silence
    int ticks;
};

inline std::ostream& operator<<(std::ostream& out, const ExpectedSound& sound) {
    return sound.divisor == silentDivisor
               ? out << "silence of " << sound.ticks << " ticks"
               : out << "divisor " << sound.divisor << " for " << sound.ticks << " ticks";
}

// Empty when `segment` is `expected`: its length within one sample of the ticks, a tone within
// 0.2 % of its pitch. A segment that the end of the recording cut off (`cut`) need only be no
// longer than expected; its pitch is not judged.
inline std::string mismatch(const Segment& segment, const ExpectedSound& expected,
                            std::int64_t sampleRate, bool cut = false) {
    std::ostringstream problem;
    const bool tone = expected.divisor != silentDivisor;
    const double samples = expected.ticks * secondsPerTick * static_cast<double>(sampleRate);
    const double length = static_cast<double>(segment.length);
    const double pitch = toneClockHz / expected.divisor;
    if (segment.tone != tone) {
        problem << (segment.tone ? "tone" : "silence") << " where " << expected << " was due";
    } else if (cut ? length > samples + 1 : std::abs(length - samples) > 1) {
        problem << segment.length << " samples where " << expected << " makes " << samples;
    } else if (tone && !cut && std::abs(segment.frequency - pitch) > pitchTolerance * pitch) {
        problem << segment.frequency << " Hz where " << expected << " sounds " << pitch << " Hz";
    }
    if (!problem.str().empty()) {
        problem << " (segment at sample " << segment.start << ")";
    }
    return problem.str();
}

}  // namespace zarnobel::wav
