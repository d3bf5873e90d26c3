// The blink of the colour text display: a blinking cell shows its glyph for 16 frames of the
// 70 Hz display and only its background for the next 16, all blinking cells in the same phase.
#pragma once

#include <chrono>

namespace zarnobel {

// Nanoseconds from the display's start; the window's clock or a test's.
using DisplayTime = std::chrono::nanoseconds;

// Whether blinking cells show their glyph at `time`: the first 16 frames do.
bool blinkShowsGlyph(DisplayTime time);

// The first instant after `time` at which the blink phase changes.
DisplayTime nextBlinkChange(DisplayTime time);

}  // namespace zarnobel
