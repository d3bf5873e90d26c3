// Turns SDL's keyboard events into key presses. Keys that type a character arrive as SDL's text
// input (after the keyboard layout and dead keys); keys that type none, and character keys held
// with Ctrl or Alt, arrive as key-down events. Key repeat gives repeated presses.
#pragma once

#include <SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/KeyPress.h"

namespace zarnobel {

class SdlKeyTranslator {
  public:
    // The press of a key-down event, or nothing where the key types a character that a text
    // input event brings, or is no key of the PC keyboard.
    std::optional<KeyPress> keyDown(const SDL_Keysym& key);
    // The characters of a text input event (UTF-8), one press each. The text that follows a
    // key-down already taken as Ctrl or Alt with a character gives nothing.
    std::vector<KeyPress> textInput(std::string_view utf8);

  private:
    bool textTaken_ = false;
};

}  // namespace zarnobel
