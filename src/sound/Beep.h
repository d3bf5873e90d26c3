// The short beep of the bell character, on the speaker, for a display that has no bell of its own.
#pragma once

#include <cstdint>

#include "sound/ToneGenerator.h"

namespace zarnobel {

// A tone of about 896 Hz for 64 ticks (110 ms), from tick `tick` on.
void soundBeepAt(ToneGenerator& speaker, std::uint64_t tick);

}  // namespace zarnobel
