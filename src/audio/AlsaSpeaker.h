// The speaker on an ALSA playback device: synthesises the square wave in a render thread of its
// own, paced by CLOCK_MONOTONIC a fixed latency behind real time, and places every change at the
// sample that its tick gives. The device is never asked for the time; a device that is full
// holds rendering back rather than lose a sample of a tune. Once everything the device
// holds is silence and no change is ahead, the stream stops and the thread sleeps until the next
// change, so silence costs no wake-ups.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/ToneGenerator.h"

namespace zarnobel {

struct AlsaLibrary;

class AlsaSpeaker final : public ToneGenerator {
  public:
    // The speaker on the named PCM device ("default" for the user's sound output) through the
    // loaded library, or nothing if there is no library, the device does not open as mono 16-bit
    // playback or its render thread cannot start. ALSA's own diagnostics are silenced first.
    static std::unique_ptr<AlsaSpeaker> open(const AlsaLibrary* alsa, const char* device);
    // Renders up to the last change, lets the device play it out, and closes it; waits for that
    // about a second at most, so that a device whose writes hang never holds up the end.
    ~AlsaSpeaker() override;
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    void startTone(std::uint16_t divisor, std::uint64_t tick) override;
    void switchOff(std::uint64_t tick) override;

    [[nodiscard]] std::int64_t sampleRate() const;

    // For tests: the render thread's rounds so far (each is one wake-up), and whether the stream
    // has stopped for a silence.
    [[nodiscard]] std::uint64_t renderRounds() const;
    [[nodiscard]] bool resting() const;

  private:
    struct Stream;
    explicit AlsaSpeaker(std::shared_ptr<Stream> stream);

    std::shared_ptr<Stream> stream_;
};

}  // namespace zarnobel
