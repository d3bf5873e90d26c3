// Where the terminal's cursor stands, and the cheapest bytes that move it elsewhere with the
// sequences a terminal has.
#pragma once

#include "terminal/ShortBytes.h"
#include "terminal/TerminalCapabilities.h"

namespace zarnobel {

struct CursorState {
    int row = 0;  // from 1; 0 where nothing is known
    int column = 0;
    // Written in the last column: the next character goes to the start of the row below.
    bool pendingWrap = false;

    [[nodiscard]] bool known() const { return row > 0; }
    friend bool operator==(const CursorState&, const CursorState&) = default;
};

ShortBytes cursorMotion(const CursorState& from, int row, int column,
                        const TerminalCapabilities& terminal);

}  // namespace zarnobel
