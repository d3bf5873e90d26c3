// A speaker whose device opens apart from the program's flow. A thread of its own, with every
// signal blocked, opens the device while the speaker stays silent, so a device whose open hangs
// never delays the screen, the keys or a signal. The speaker is ready once the device is open,
// once it is known that none opens, or once the wait for it has reached its bound: a tune that
// waits for it (the first) then starts on the device's first sample. Once the device is open,
// the changes made meanwhile go to it in their order, each stamped with its own tick: a tone that
// started while the device was opening sounds from its current sample, or not at all if it has
// ended. A device that never opens leaves the speaker silent, and the opening thread is never
// waited for.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "sound/ToneGenerator.h"

namespace zarnobel {

class OpeningSpeaker final : public ToneGenerator {
  public:
    // Opens the device; nothing when none opens.
    using Opener = std::function<std::unique_ptr<ToneGenerator>()>;

    // How long after the speaker's start a tune waits at most for the device: a sound server's
    // first client takes about a second to open, a device that takes longer is not waited for.
    static constexpr std::chrono::milliseconds defaultReadyBound{3000};

    // The bound counts from here; the device's opening waits for beginOpening.
    explicit OpeningSpeaker(Opener open, std::chrono::milliseconds readyBound = defaultReadyBound);
    // Closes an opened device; an open still under way is left to end on its own, and the device
    // it brings is closed then.
    ~OpeningSpeaker() override;
    OpeningSpeaker(const OpeningSpeaker&) = delete;
    OpeningSpeaker& operator=(const OpeningSpeaker&) = delete;

    // Starts the opening thread, once; where no thread starts, the speaker stays silent and is
    // ready. The program calls it once its first screen is out, so that the start draws that
    // screen alone.
    void beginOpening();

    void startTone(std::uint16_t divisor, std::uint64_t tick) override;
    void switchOff(std::uint64_t tick) override;
    bool awaitReady(std::chrono::nanoseconds timeout) override;

    // The device is open and takes the changes.
    [[nodiscard]] bool opened() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    Opener open_;  // until the opening begins
};

// A speaker's opening thread is still at work, perhaps inside the dynamic loader: the process
// then ends without its exit handlers, which would wait for the loader's lock.
bool speakerOpeningUnderWay();

}  // namespace zarnobel
