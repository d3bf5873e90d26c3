// The sound output: a square wave of 1,193,180 / divisor Hz until told otherwise. Each change is
// stamped with the number of the clock tick at which it happens, so that an output that
// synthesises samples can place it exactly, however late the clock thread woke.
#pragma once

#include <cstdint>

namespace zarnobel {

inline constexpr std::uint16_t silenceDivisor = 18;

class ToneGenerator {
  public:
    virtual ~ToneGenerator() = default;
    virtual void startTone(std::uint16_t divisor, std::uint64_t tick) = 0;
    virtual void switchOff(std::uint64_t tick) = 0;
};

}  // namespace zarnobel
