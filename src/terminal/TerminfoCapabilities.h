// Reads a terminal's capabilities from its terminfo entry.
#pragma once

#include "terminal/TerminalCapabilities.h"

namespace zarnobel {

// The capabilities of the terminal type named (TERM); a capability counts only where the entry
// gives it in the form the presenter writes. With no name or no entry: ecma48Terminal.
TerminalCapabilities readTerminalCapabilities(const char* terminalName);

}  // namespace zarnobel
