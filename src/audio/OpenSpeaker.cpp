#include "audio/OpenSpeaker.h"

#include <cstdlib>

#include "audio/AlsaConfigurationFiles.h"
#include "audio/AlsaLibrary.h"
#include "audio/AlsaSpeaker.h"

namespace zarnobel {

std::unique_ptr<OpeningSpeaker> openSpeaker() {
    // The library loads in the opening thread with the device, never on the program's way to
    // its first screen. A configuration file that is not a regular one leaves it silent.
    return std::make_unique<OpeningSpeaker>([]() -> std::unique_ptr<ToneGenerator> {
        if (irregularConfigurationFile(alsaConfigurationFiles(&::getenv))) {
            return nullptr;
        }
        return AlsaSpeaker::open(alsaLibrary(), "default");
    });
}

}  // namespace zarnobel
