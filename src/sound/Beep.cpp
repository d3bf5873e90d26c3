/*
 * Issues the start and the switch-off together, the latter stamped 64 ticks ahead, without waiting
 * in between.
 */
#include "sound/Beep.h"

namespace zarnobel {
namespace {

constexpr std::uint16_t beepDivisor = 1331;  // 1,193,180 / 1331 = 896 Hz
constexpr std::uint64_t beepTicks = 64;

}  // namespace

void soundBeepAt(ToneGenerator& speaker, std::uint64_t tick) {
    speaker.startTone(beepDivisor, tick);
    speaker.switchOff(tick + beepTicks);
}

}  // namespace zarnobel
