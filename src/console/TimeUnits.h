// The units that time is counted in across the program.
#pragma once

#include <cstdint>

namespace zarnobel {

inline constexpr std::int64_t nanosPerSecond = 1'000'000'000;

}  // namespace zarnobel
