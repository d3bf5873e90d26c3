// The program's speaker: the user's default sound output, opened apart from the program's flow
// once it begins opening, or silence where none opens.
#pragma once

#include <memory>

#include "audio/OpeningSpeaker.h"

namespace zarnobel {

std::unique_ptr<OpeningSpeaker> openSpeaker();

}  // namespace zarnobel
