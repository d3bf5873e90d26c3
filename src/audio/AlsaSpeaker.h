// The speaker on an ALSA playback device: synthesises the square wave in a render thread of its
// own, paced by CLOCK_MONOTONIC a fixed latency behind real time, and places every change at the
// sample that its tick gives. The device is never asked for the time. Once everything the device
// holds is silence and no change is ahead, the stream stops and the thread sleeps until the next
// change, so silence costs no wake-ups.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/ToneChangeQueue.h"
#include "sound/ToneGenerator.h"
#include "sound/ToneRenderer.h"

typedef struct _snd_pcm snd_pcm_t;

namespace zarnobel {

class AlsaSpeaker final : public ToneGenerator {
  public:
    // The speaker on the named PCM device ("default" for the user's sound output), or nothing if
    // it does not open as mono 16-bit playback or its render thread cannot start. ALSA's own
    // diagnostics are silenced first.
    static std::unique_ptr<AlsaSpeaker> open(const char* device);
    // Renders up to the last change, lets the device play it out, and closes it.
    ~AlsaSpeaker() override;
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    void startTone(std::uint16_t divisor, std::uint64_t tick) override;
    void switchOff(std::uint64_t tick) override;

    std::int64_t sampleRate() const { return renderer_.sampleRate(); }

    // For tests: the render thread's rounds so far (each is one wake-up), and whether the stream
    // has stopped for a silence.
    std::uint64_t renderRounds() const { return renderRounds_.load(std::memory_order_acquire); }
    bool resting() const { return resting_.load(std::memory_order_acquire); }

  private:
    AlsaSpeaker(snd_pcm_t* pcm, std::int64_t sampleRate);
    void push(ToneChange change);
    void run();
    bool silentToTheEnd() const;
    void rest();
    void renderUntil(std::int64_t sample);
    void write(const std::int16_t* samples, std::int64_t count);
    void writeSilence(std::int64_t count);

    snd_pcm_t* pcm_;
    const std::int64_t epoch_;
    const std::int64_t firstSample_;
    ToneChangeQueue changes_;
    ToneRenderer renderer_;
    std::vector<std::int16_t> buffer_;
    // Guards the wait of a resting render thread against a change or the end that wakes it.
    std::mutex restMutex_;
    std::condition_variable wake_;
    std::atomic<bool> finishing_{false};
    std::atomic<bool> resting_{false};
    std::atomic<std::uint64_t> renderRounds_{0};
    std::thread thread_;
};

}  // namespace zarnobel
