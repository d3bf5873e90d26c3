#include "audio/OpenSpeaker.h"

#include "audio/AlsaSpeaker.h"
#include "audio/OpeningSpeaker.h"

namespace zarnobel {

std::unique_ptr<ToneGenerator> openSpeaker() {
    return std::make_unique<OpeningSpeaker>(
        []() -> std::unique_ptr<ToneGenerator> { return AlsaSpeaker::open("default"); });
}

}  // namespace zarnobel
