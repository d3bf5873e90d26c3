#include "terminal/TerminfoKeys.h"

// The library's header declares no C linkage of its own.
extern "C" {
#include <unibilium.h>
}

#include <array>
#include <optional>

namespace zarnobel {
namespace {

// A key of the entry, and the capability of the same key with Shift, where terminfo has one.
struct NamedCapability {
    unibi_string name;
    std::optional<unibi_string> shifted;
    TerminalKey key;
};

constexpr TerminalKey noKey = TerminalKey::none();

TerminalKey named(NamedKey key, long modifiers = 0) {
    return TerminalKey::key(key, modifiers);
}

// In this order, so that where two keys have the same bytes the first counts. Find and Select
// stand where Home and End are on a VT220's keypad; Back-tab is Shift-Tab.
const std::array namedCapabilities = std::to_array<NamedCapability>({
    {unibi_key_backspace, {}, named(NamedKey::backspace)},
    {unibi_key_beg, unibi_key_sbeg, noKey},
    {unibi_key_btab, {}, named(NamedKey::tab, TerminalKey::shift)},
    {unibi_key_cancel, unibi_key_scancel, noKey},
    {unibi_key_clear, {}, noKey},
    {unibi_key_close, {}, noKey},
    {unibi_key_command, unibi_key_scommand, noKey},
    {unibi_key_copy, unibi_key_scopy, noKey},
    {unibi_key_dc, unibi_key_sdc, named(NamedKey::del)},
    {unibi_key_down, {}, named(NamedKey::down)},
    {unibi_key_end, unibi_key_send, named(NamedKey::end)},
    {unibi_key_enter, {}, named(NamedKey::enter)},
    {unibi_key_exit, unibi_key_sexit, noKey},
    {unibi_key_find, unibi_key_sfind, named(NamedKey::home)},
    {unibi_key_help, unibi_key_shelp, noKey},
    {unibi_key_home, unibi_key_shome, named(NamedKey::home)},
    {unibi_key_ic, unibi_key_sic, named(NamedKey::insert)},
    {unibi_key_left, unibi_key_sleft, named(NamedKey::left)},
    {unibi_key_mark, {}, noKey},
    {unibi_key_message, unibi_key_smessage, noKey},
    {unibi_key_move, unibi_key_smove, noKey},
    {unibi_key_next, unibi_key_snext, named(NamedKey::pageDown)},
    {unibi_key_npage, {}, named(NamedKey::pageDown)},
    {unibi_key_open, {}, noKey},
    {unibi_key_options, unibi_key_soptions, noKey},
    {unibi_key_ppage, {}, named(NamedKey::pageUp)},
    {unibi_key_previous, unibi_key_sprevious, named(NamedKey::pageUp)},
    {unibi_key_print, unibi_key_sprint, named(NamedKey::printScreen)},
    {unibi_key_redo, unibi_key_sredo, noKey},
    {unibi_key_reference, {}, noKey},
    {unibi_key_refresh, {}, noKey},
    {unibi_key_replace, unibi_key_sreplace, noKey},
    {unibi_key_restart, {}, noKey},
    {unibi_key_resume, {}, noKey},
    {unibi_key_right, unibi_key_sright, named(NamedKey::right)},
    {unibi_key_save, unibi_key_ssave, noKey},
    {unibi_key_select, {}, named(NamedKey::end)},
    {unibi_key_suspend, unibi_key_ssuspend, noKey},
    {unibi_key_undo, unibi_key_sundo, noKey},
    {unibi_key_up, {}, named(NamedKey::up)},
});

// terminfo lists F10 before F2.
constexpr std::array firstTenFunctionKeys = {
    unibi_key_f1, unibi_key_f2, unibi_key_f3, unibi_key_f4, unibi_key_f5,
    unibi_key_f6, unibi_key_f7, unibi_key_f8, unibi_key_f9, unibi_key_f10,
};
constexpr int lastFunctionKey = 63;

unibi_string functionKeyCapability(int number) {
    if (number <= static_cast<int>(firstTenFunctionKeys.size())) {
        return firstTenFunctionKeys[static_cast<std::size_t>(number - 1)];
    }
    return static_cast<unibi_string>(unibi_key_f11 + (number - 11));
}

bool beginsWith(std::string_view bytes, std::string_view start) {
    return bytes.substr(0, start.size()) == start;
}

// Adds the key where the entry has it in more than one byte: false where it has not. Bytes that
// begin another key's, or that another key's begin, are left out, as the one key could not be told
// from the other.
bool addKey(std::vector<TerminfoKey>& keys, const unibi_term* entry, unibi_string capability,
            const TerminalKey& key) {
    const char* value = unibi_get_str(entry, capability);
    if (value == nullptr || value[0] == '\0' || value[1] == '\0') {
        return false;
    }
    const std::string_view bytes = value;
    for (const TerminfoKey& known : keys) {
        if (beginsWith(bytes, known.bytes) || beginsWith(known.bytes, bytes)) {
            return true;
        }
    }
    keys.push_back({std::string(bytes), key});
    return true;
}

}  // namespace

std::vector<TerminfoKey> terminfoKeysOf(const unibi_term* entry) {
    std::vector<TerminfoKey> keys;
    if (entry == nullptr) {
        return keys;
    }
    for (const NamedCapability& named : namedCapabilities) {
        if (addKey(keys, entry, named.name, named.key) && named.shifted) {
            TerminalKey shifted = named.key;
            shifted.modifiers |= TerminalKey::shift;
            addKey(keys, entry, *named.shifted, shifted);
        }
    }
    for (int number = 1; number <= lastFunctionKey; ++number) {
        if (!addKey(keys, entry, functionKeyCapability(number), TerminalKey::function(number))) {
            break;
        }
    }
    return keys;
}

TerminfoMatch matchTerminfoKey(const std::vector<TerminfoKey>& keys, std::string_view bytes) {
    TerminfoMatch match;
    if (bytes.empty()) {
        return match;
    }
    for (const TerminfoKey& key : keys) {
        if (beginsWith(bytes, key.bytes)) {
            match.key = &key;
            return match;
        }
        match.begun = match.begun || beginsWith(key.bytes, bytes);
    }
    return match;
}

}  // namespace zarnobel
