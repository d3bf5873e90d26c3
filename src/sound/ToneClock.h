// The PC's tone clock, 1,193,180 Hz: a tone's frequency is this rate over its divisor, and the
// tick of the tune player's clock is 2,048 of its cycles.
#pragma once

#include <cstdint>

namespace zarnobel {

inline constexpr std::int64_t toneClockHz = 1'193'180;

}  // namespace zarnobel
