#include "audio/OpenSpeaker.h"

#include "audio/AlsaSpeaker.h"
#include "audio/SignalsBlocked.h"
#include "audio/SilentSpeaker.h"

namespace zarnobel {

// A sound server's client library may start threads of its own while the device opens; they
// start with every signal blocked too.
std::unique_ptr<ToneGenerator> openSpeaker() {
    const SignalsBlocked blocked;
    if (auto speaker = AlsaSpeaker::open("default")) {
        return speaker;
    }
    return std::make_unique<SilentSpeaker>();
}

}  // namespace zarnobel
