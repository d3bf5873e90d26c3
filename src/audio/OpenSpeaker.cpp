#include "audio/OpenSpeaker.h"

#include <malloc.h>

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
        std::unique_ptr<ToneGenerator> speaker = AlsaSpeaker::open(alsaLibrary(), "default");
        // What the library and its configuration took while opening goes back to the system:
        // the program holds a tenth of a megabyte less for as long as it runs.
        ::malloc_trim(0);
        return speaker;
    });
}

}  // namespace zarnobel
