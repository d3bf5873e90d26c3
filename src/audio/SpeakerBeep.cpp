#include "audio/SpeakerBeep.h"

#include "audio/TickEpoch.h"
#include "sound/TickGrid.h"

namespace zarnobel {
namespace {

constexpr std::uint16_t beepDivisor = 1331;  // 1,193,180 / 1331 = 896 Hz
constexpr std::uint64_t beepTicks = 64;

}  // namespace

void soundBeep(ToneGenerator& speaker) {
    const std::uint64_t now = tickAtNanos(monotonicNanos() - tickEpochNanos());
    speaker.startTone(beepDivisor, now);
    speaker.switchOff(now + beepTicks);
}

}  // namespace zarnobel
