// The program's speaker: the user's default sound output, or silence where none opens.
#pragma once

#include <memory>

#include "sound/ToneGenerator.h"

namespace zarnobel {

std::unique_ptr<ToneGenerator> openSpeaker();

}  // namespace zarnobel
