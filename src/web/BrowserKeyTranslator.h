// Turns a browser's key events (KeyboardEvent's code, key and modifiers) into key presses. The key
// text tables then name them, as they do for the terminal's and the window's keys.
#pragma once

#include <optional>
#include <string_view>

#include "console/KeyPress.h"

namespace zarnobel {

// A keydown event as the page reports it.
struct BrowserKey {
    std::string_view code;  // the physical key: "KeyA", "Digit2", "Numpad7", "ArrowUp", "F1"
    std::string_view key;   // what it gives: "a", "@", "7" or "Home", "ArrowUp", "Dead"
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool altGraph = false;  // AltGr held: the layout's own characters, not Alt
    bool repeat = false;
};

// The press a keydown gives, or nothing where the key is no key of the PC keyboard (a modifier
// alone, a dead key, the desktop's own shortcuts with Meta).
std::optional<KeyPress> browserKeyPress(const BrowserKey& key);

// True when the keydown counts as a key going down: not a repeat, not a modifier or lock alone.
bool isBrowserKeyPress(const BrowserKey& key);

}  // namespace zarnobel
