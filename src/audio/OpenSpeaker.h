// The program's speaker: the user's default sound output, opened apart from the program's flow,
// or silence where none opens.
#pragma once

#include <memory>

#include "sound/ToneGenerator.h"

namespace zarnobel {

std::unique_ptr<ToneGenerator> openSpeaker();

}  // namespace zarnobel
