// A key as a terminal's bytes name it, and the key press it is for the key text tables.
#pragma once

#include <optional>
#include <string_view>

#include "console/KeyPress.h"

namespace zarnobel {

struct TerminalKey {
    // The modifiers as terminals number them: the modifier parameter of a sequence less one.
    static constexpr long shift = 1;
    static constexpr long alt = 2;
    static constexpr long ctrl = 4;

    enum class Kind {
        character,  // code is the code point
        named,      // named is the key
        function,   // code is the terminal's number of the function key
        other,      // a key the PC keyboard lacks, a mouse report, a reply, an unknown sequence
    };

    Kind kind = Kind::other;
    long code = 0;
    NamedKey named = NamedKey::escape;
    long modifiers = 0;

    static constexpr TerminalKey character(long codePoint, long modifiers = 0) {
        return {.kind = Kind::character, .code = codePoint, .modifiers = modifiers};
    }
    static constexpr TerminalKey key(NamedKey named, long modifiers = 0) {
        return {.kind = Kind::named, .named = named, .modifiers = modifiers};
    }
    static constexpr TerminalKey function(long number, long modifiers = 0) {
        return {.kind = Kind::function, .code = number, .modifiers = modifiers};
    }
    static constexpr TerminalKey none() { return {}; }
};

// How a terminal numbers the function keys it reports beyond F12.
enum class FunctionKeyNumbering {
    // The terminfo numbering of xterm and its kin: F13 to F24 are Shift-F1 to Shift-F12, F25 to
    // F36 Ctrl, F37 to F48 Ctrl-Shift, F49 to F60 Alt, F61 on Alt-Shift.
    byModifier,
    // The Linux console's keymap: Shift-F1 and Shift-F2 send F11 and F12, so those two cannot be
    // told apart; Shift-F3 to Shift-F10 send F13 to F20.
    linuxConsole,
};

// The numbering that a terminal type (the TERM name) uses.
FunctionKeyNumbering functionKeyNumberingFor(std::string_view terminalType);

// Nothing for what is no key of the PC keyboard: other keys, code points beyond Unicode,
// function numbers beyond the numbering, and modifiers beyond Shift, Ctrl and Alt.
std::optional<KeyPress> keyPressFor(
    const TerminalKey& key, FunctionKeyNumbering numbering = FunctionKeyNumbering::byModifier);

}  // namespace zarnobel
