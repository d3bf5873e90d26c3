/*
 * Picks the tone generator: ALSA's default device, or SilentSpeaker where opening that gives none.
 */
#include "console/OpenSpeaker.h"

#include "console/AlsaSpeaker.h"
#include "console/SilentSpeaker.h"

namespace zarnobel {

std::unique_ptr<ToneGenerator> openSpeaker() {
    if (auto speaker = AlsaSpeaker::open("default")) {
        return speaker;
    }
    return std::make_unique<SilentSpeaker>();
}

}  // namespace zarnobel
