/*
 * Beeps at the tick under way now, counted from the shared tick epoch.
 */
#include "audio/SpeakerBeep.h"

#include "audio/TickEpoch.h"
#include "sound/Beep.h"
#include "sound/TickGrid.h"

namespace zarnobel {

void soundBeep(ToneGenerator& speaker) {
    soundBeepAt(speaker, tickAtNanos(monotonicNanos() - tickEpochNanos()));
}

}  // namespace zarnobel
