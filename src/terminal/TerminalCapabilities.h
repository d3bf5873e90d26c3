// What a terminal does beyond cursor position, colours and erase to the end of a line: the
// sequences the presenter may use, each in its ECMA-48 form.
#pragma once

namespace zarnobel {

struct TerminalCapabilities {
    bool eraseLine = true;         // EL, CSI K
    bool eraseDisplay = false;     // ED, CSI J
    bool eraseCharacters = false;  // ECH, CSI n X
    bool repeatCharacter = false;  // REP, CSI n b, after the character itself
    // REP repeats any character, not only one of a single byte: tmux and GNU screen repeat no
    // UTF-8 character.
    bool repeatAnyGlyph = false;
    bool backgroundErase = false;  // erases fill with the current background (bce)
    bool columnAddress = false;    // CHA, CSI n G
    bool rowAddress = false;       // VPA, CSI n d
    bool cursorForward = false;    // CUF, CSI n C
    // Writing in the last column leaves the cursor there until the next character wraps it to
    // the start of the row below (am with xenl), so a row can run on into the next one.
    bool deferredWrap = false;
    // Writing the bottom-right cell wraps at once and scrolls the screen a row (am without xenl):
    // that cell is erased or put in by an insert instead.
    bool lastCellScrolls = false;
    bool insertCharacter = false;  // ICH, CSI @
    // A line feed moves straight down, keeping the column: the output's line discipline does not
    // turn it into CR LF (post-processing off).
    bool lineFeedKeepsColumn = false;
    // Shows a bright foreground as a bold one (the Linux console): a dark foreground after a
    // bright one must turn bold off as well.
    bool brightIsBold = false;

    friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

// What every ECMA-48 terminal does: cursor position, colours, erase to the end of a line in the
// default background.
inline constexpr TerminalCapabilities ecma48Terminal{};

}  // namespace zarnobel
