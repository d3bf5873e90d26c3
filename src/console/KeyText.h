// The key text of one key as libtermkey reports it: a typed character as its code page 437 code,
// a key of the extended key table as code 0 and its scan code, any other key as the empty text.
#pragma once

#include <termkey.h>

#include <string>
#include <string_view>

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

// Shift is part of a typed character and is otherwise ignored for it: Alt-Shift-Q gives Alt-Q,
// Ctrl-Shift-A gives 1. Shift with a cursor or editing key gives the key itself, as on the PC.
// Any combination of modifiers that the extended key table does not list gives the empty text.
std::string keyTextFor(const TermKeyKey& key,
                       FunctionKeyNumbering numbering = FunctionKeyNumbering::byModifier);

}  // namespace zarnobel
