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
    return value != nullptr && std::string_view(value) == form;
}

// REP is written after the character it repeats, as the entry's own string does.
bool hasRepeat(const unibi_term* entry) {
    const char* value = unibi_get_str(entry, unibi_repeat_char);
    const std::string_view text = value != nullptr ? value : "";
    return text.starts_with("%p1%c\x1b[") && text.ends_with("db");
}

}  // namespace

TerminalCapabilities readTerminalCapabilities(const char* terminalName) {
    if (terminalName == nullptr || *terminalName == '\0') {
        return ecma48Terminal;
    }
    const std::unique_ptr<unibi_term, EntryDeleter> entry(unibi_from_term(terminalName));
    if (!entry) {
        return ecma48Terminal;
    }
    const unibi_term* e = entry.get();
    // A background erase means nothing on an entry without colours.
    const bool colours = unibi_get_num(e, unibi_max_colors) >= 8;
    return {
        .eraseLine = hasString(e, unibi_clr_eol, "\x1b[K"),
        .eraseDisplay = hasString(e, unibi_clr_eos, "\x1b[J"),
        .eraseCharacters = hasString(e, unibi_erase_chars, "\x1b[%p1%dX"),
        .repeatCharacter = hasRepeat(e),
        .backgroundErase = colours && unibi_get_bool(e, unibi_back_color_erase) > 0,
        .columnAddress = hasString(e, unibi_column_address, "\x1b[%i%p1%dG"),
        .rowAddress = hasString(e, unibi_row_address, "\x1b[%i%p1%dd"),
        .cursorForward = hasString(e, unibi_parm_right_cursor, "\x1b[%p1%dC"),
        .deferredWrap = unibi_get_bool(e, unibi_auto_right_margin) > 0 &&
                        unibi_get_bool(e, unibi_eat_newline_glitch) > 0,
    };
}

}  // namespace zarnobel
