// The sound output: a square wave of 1,193,180 / divisor Hz until told otherwise. Each change is
// stamped with the number of the clock tick at which it happens, so that an output that
// synthesises samples can place it exactly, however late the clock thread woke.
#pragma once

#include <chrono>
#include <cstdint>

namespace zarnobel {

inline constexpr std::uint16_t silenceDivisor = 18;

class ToneGenerator {
  public:
    virtual ~ToneGenerator() = default;
    virtual void startTone(std::uint16_t divisor, std::uint64_t tick) = 0;
    virtual void switchOff(std::uint64_t tick) = 0;
    // Waits at most `timeout` while the output is getting ready (a device still opening); true
    // once a tone started now would sound from its first sample, or once the output has stopped
    // getting ready (no device came in time, and it is silent). Most outputs are always ready.
    virtual bool awaitReady(std::chrono::nanoseconds timeout) {
        static_cast<void>(timeout);
        return true;
    }
};

}  // namespace zarnobel
