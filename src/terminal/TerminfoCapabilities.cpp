/*
 * Turns a terminfo entry into yes-or-no capabilities, mostly by comparing its strings with the
 * exact sequences expected. A terminal that does the same by another sequence counts as lacking
 * the capability. readTerminalCapabilities looks the entry up by name, passes it to
 * capabilitiesOfEntry and frees it on return.
 */
#include "terminal/TerminfoCapabilities.h"

// The library's header declares no C linkage of its own.
extern "C" {
#include <unibilium.h>
}

#include <memory>
#include <string_view>

namespace zarnobel {
namespace {

struct EntryDeleter {
    void operator()(unibi_term* entry) const { unibi_destroy(entry); }
};

bool hasString(const unibi_term* entry, unibi_string name, std::string_view form) {
    const char* value = unibi_get_str(entry, name);
    // The match is on the whole string: an erase given with padding, as in \x1b[K$<3>, does not
    // count.
    return value != nullptr && std::string_view(value) == form;
}

bool hasFlag(const unibi_term* entry, unibi_boolean name) {
    return unibi_get_bool(entry, name) > 0;
}

// The Linux console's entries: linux, linux-16color and the like.
bool linuxConsole(const unibi_term* entry) {
    const char* const* aliases = unibi_get_aliases(entry);
    // Only the first alias, the entry's primary name, is looked at.
    return aliases != nullptr && aliases[0] != nullptr &&
           std::string_view(aliases[0]).starts_with("linux");
}

}  // namespace

TerminalCapabilities capabilitiesOfEntry(const unibi_term* e) {
    // A background erase means nothing on an entry without colours.
    const bool colours = unibi_get_num(e, unibi_max_colors) >= 8;
    const bool autoWrap = hasFlag(e, unibi_auto_right_margin);
    // With automatic margins, this flag decides what a glyph in the last column does: set, the
    // wrap waits for the next glyph (deferredWrap); clear, it comes at once (lastCellScrolls).
    // Without automatic margins both stay false.
    const bool wrapWaits = hasFlag(e, unibi_eat_newline_glitch);
    return {
        .eraseLine = hasString(e, unibi_clr_eol, "\x1b[K"),
        .eraseDisplay = hasString(e, unibi_clr_eos, "\x1b[J"),
        .eraseCharacters = hasString(e, unibi_erase_chars, "\x1b[%p1%dX"),
        // The character itself, then REP with the count of the copies after it.
        .repeatCharacter = hasString(e, unibi_repeat_char, "%p1%c\x1b[%p2%{1}%-%db"),
        .backgroundErase = colours && hasFlag(e, unibi_back_color_erase),
        .columnAddress = hasString(e, unibi_column_address, "\x1b[%i%p1%dG"),
        .rowAddress = hasString(e, unibi_row_address, "\x1b[%i%p1%dd"),
        .cursorForward = hasString(e, unibi_parm_right_cursor, "\x1b[%p1%dC"),
        .deferredWrap = autoWrap && wrapWaits,
        .lastCellScrolls = autoWrap && !wrapWaits,
        .insertCharacter = hasString(e, unibi_insert_character, "\x1b[@") ||
                           hasString(e, unibi_parm_ich, "\x1b[%p1%d@"),
        .brightIsBold = linuxConsole(e),
    };
}

TerminalCapabilities readTerminalCapabilities(const char* terminalName) {
    if (terminalName == nullptr || *terminalName == '\0') {
        return ecma48Terminal;
    }
    const std::unique_ptr<unibi_term, EntryDeleter> entry(unibi_from_term(terminalName));
    if (!entry) {
        return ecma48Terminal;
    }
    return capabilitiesOfEntry(entry.get());
}

}  // namespace zarnobel
