// The key text of one key press: a typed character as its code page 437 code, a key of the
// extended key table as code 0 and its scan code, any other key as the empty text.
#pragma once

#include <string>
#include <variant>

#include "console/KeyPress.h"

namespace zarnobel {

// Shift is part of a typed character and is otherwise ignored for it: Alt-Shift-Q gives Alt-Q,
// Ctrl-Shift-A gives 1. Shift with a cursor or editing key gives the key itself, as on the PC.
// Any combination of modifiers that the extended key table does not list gives the empty text.
std::string keyTextFor(const KeyPress& press);

// A key as a decoder gives it: a press that the tables name, or the key's text as it came (the
// empty text for a sequence that names no key).
using ReportedKey = std::variant<KeyPress, std::string>;

std::string keyTextOf(const ReportedKey& key);

}  // namespace zarnobel
