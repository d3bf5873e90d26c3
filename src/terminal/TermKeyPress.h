// A key as libtermkey reports it, turned into the key press the key text tables read.
#pragma once

#include <termkey.h>

#include <optional>
#include <string_view>

#include "console/KeyPress.h"

namespace zarnobel {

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

// Nothing for what is no key of the PC keyboard: mouse reports, terminal replies, unknown
// sequences, symbols or function numbers, and modifiers beyond Shift, Ctrl and Alt.
std::optional<KeyPress> keyPressFor(
    const TermKeyKey& key, FunctionKeyNumbering numbering = FunctionKeyNumbering::byModifier);

}  // namespace zarnobel
