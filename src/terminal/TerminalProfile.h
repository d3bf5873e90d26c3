// How the presenter writes to the terminal the program runs on, chosen at start from what the
// environment tells: the terminal type and its terminfo entry, COLORTERM, a terminal multiplexer
// around the program, and the output's line discipline.
#pragma once

#include <string>
#include <vector>

#include "terminal/GlyphSet.h"
#include "terminal/PenCodes.h"
#include "terminal/TerminalCapabilities.h"

// A terminfo entry as unibilium reads it.
struct unibi_term;

namespace zarnobel {

struct TerminalProfile {
    ColorDepth depth = ColorDepth::ansi16;
    TerminalCapabilities capabilities = ecma48Terminal;
    GlyphSet glyphs;
};

// What the environment says of the terminal, as read at start.
struct TerminalEnvironment {
    std::string terminalType;  // TERM
    std::string colorTerm;     // COLORTERM
    // XTERM_VERSION, VTE_VERSION or KONSOLE_VERSION, which xterm, VTE terminals and konsole set
    // for their programs: the names of those set and not empty.
    std::vector<std::string> terminalVersions;
    // TMUX or STY is set: the program runs inside tmux or GNU screen, whatever TERM says.
    bool insideMultiplexer = false;
    // The output's post-processing is off, so a line feed reaches the terminal as it is.
    bool lineFeedKeepsColumn = false;
    // The locale's character set for what is not UTF-8; none where the locale is UTF-8.
    LocaleCharacter localeCharacter;
};

// From the process's environment and the terminal on the descriptor.
TerminalEnvironment readTerminalEnvironment(int outputFd);

// The colours the terminal shows: 24-bit where COLORTERM or the entry says so; 256 where the entry
// says so or the terminal itself does although its entry says fewer (xterm's, VTE's and konsole's
// own variable, with a TERM of that terminal's family); the 88-colour palette where the entry has
// 88; else the sixteen.
ColorDepth colorDepthOf(const unibi_term* entry, const TerminalEnvironment& environment);

// The character set of the locale that the environment names (LC_ALL, LC_CTYPE, LANG): none
// where it is UTF-8; where it names a locale not installed, UTF-8 where its name says so, else
// ASCII.
LocaleCharacter localeCharacterOfEnvironment();

// The profile for an environment, with its terminal type's entry (none where it has none).
TerminalProfile profileOf(const TerminalEnvironment& environment, const unibi_term* entry);
// The same, reading the entry of environment.terminalType.
TerminalProfile profileOf(const TerminalEnvironment& environment);

}  // namespace zarnobel
