#include "audio/OpenSpeaker.h"

#include "audio/AlsaLibrary.h"
#include "audio/AlsaSpeaker.h"
#include "audio/OpeningSpeaker.h"

namespace zarnobel {

std::unique_ptr<ToneGenerator> openSpeaker() {
    // The library loads in the opening thread with the device, never on the program's way to
    // its first screen.
    return std::make_unique<OpeningSpeaker>([]() -> std::unique_ptr<ToneGenerator> {
        return AlsaSpeaker::open(alsaLibrary(), "default");
    });
}

}  // namespace zarnobel
