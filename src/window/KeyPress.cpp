/*
 * Rewrites a window key press as a libtermkey key, so that the console's key tables can name it
 * like a terminal's key.
 */
#include "window/KeyPress.h"

#include <termkey.h>

#include <array>

#include "console/KeyText.h"

namespace zarnobel {
namespace {

// Indexed by the value of NamedKey, so both lists must keep the same order: NamedKey::up is 5 and
// TERMKEY_SYM_UP stands at index 5. A new enumerator needs its symbol at the same place and a
// larger array size.
constexpr std::array<TermKeySym, 32> namedSyms = {
    TERMKEY_SYM_BACKSPACE, TERMKEY_SYM_TAB,    TERMKEY_SYM_ENTER,   TERMKEY_SYM_ESCAPE,
    TERMKEY_SYM_SPACE,     TERMKEY_SYM_UP,     TERMKEY_SYM_DOWN,    TERMKEY_SYM_LEFT,
    TERMKEY_SYM_RIGHT,     TERMKEY_SYM_HOME,   TERMKEY_SYM_END,     TERMKEY_SYM_PAGEUP,
    TERMKEY_SYM_PAGEDOWN,  TERMKEY_SYM_INSERT, TERMKEY_SYM_DELETE,  TERMKEY_SYM_PRINT,
    TERMKEY_SYM_KP0,       TERMKEY_SYM_KP1,    TERMKEY_SYM_KP2,     TERMKEY_SYM_KP3,
    TERMKEY_SYM_KP4,       TERMKEY_SYM_KP5,    TERMKEY_SYM_KP6,     TERMKEY_SYM_KP7,
    TERMKEY_SYM_KP8,       TERMKEY_SYM_KP9,    TERMKEY_SYM_KPENTER, TERMKEY_SYM_KPPLUS,
    TERMKEY_SYM_KPMINUS,   TERMKEY_SYM_KPMULT, TERMKEY_SYM_KPDIV,   TERMKEY_SYM_KPPERIOD,
};

}  // namespace

std::string keyTextFor(const KeyPress& press) {
    TermKeyKey key{};
    key.modifiers = (press.modifiers.shift ? TERMKEY_KEYMOD_SHIFT : 0) |
                    (press.modifiers.ctrl ? TERMKEY_KEYMOD_CTRL : 0) |
                    (press.modifiers.alt ? TERMKEY_KEYMOD_ALT : 0);
    // The type set in each branch tells the reader of the key which member of the code union holds
    // the value.
    if (const auto* character = std::get_if<char32_t>(&press.key)) {
        key.type = TERMKEY_TYPE_UNICODE;
        key.code.codepoint = static_cast<long>(*character);
    } else if (const auto* named = std::get_if<NamedKey>(&press.key)) {
        key.type = TERMKEY_TYPE_KEYSYM;
        key.code.sym = namedSyms[static_cast<std::size_t>(*named)];
    } else {
        key.type = TERMKEY_TYPE_FUNCTION;
        key.code.number = std::get<FunctionKey>(press.key).number;
    }
    // The TermKeyKey argument selects the console's overload, so this is no recursion.
    return keyTextFor(key);
}

}  // namespace zarnobel
