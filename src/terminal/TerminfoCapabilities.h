// Reads a terminal's capabilities from its terminfo entry.
#pragma once

#include "terminal/TerminalCapabilities.h"

// A terminfo entry as unibilium reads it.
struct unibi_term;

namespace zarnobel {

// The capabilities of the terminal type named (TERM); a capability counts only where the entry
// gives it in the form the presenter writes. With no name or no entry: ecma48Terminal.
TerminalCapabilities readTerminalCapabilities(const char* terminalName);
// The same from an entry already read.
TerminalCapabilities capabilitiesOfEntry(const unibi_term* entry);

}  // namespace zarnobel
