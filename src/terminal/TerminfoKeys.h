// The keys that a terminal's terminfo entry names, each with the bytes the terminal sends for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/TerminalKey.h"

// A terminfo entry as unibilium reads it.
struct unibi_term;

namespace zarnobel {

struct TerminfoKey {
    std::string bytes;
    TerminalKey key;
};

// The entry's cursor, editing and function keys (F1 up to the first number it lacks), and the
// keys of the PC keyboard's lack that it names too, so that their bytes count as one key. Left
// out: a key of a single byte, which is read as that byte's control code (the Linux console's
// entry names Ctrl-Z its suspend key), and the mouse's prefix (xterm's "CSI <"), which would cut
// a mouse report short. No key's bytes begin another's: of two such, the first named counts.
// None for no entry.
std::vector<TerminfoKey> terminfoKeysOf(const unibi_term* entry);

// What the bytes begin with.
struct TerminfoMatch {
    const TerminfoKey* key = nullptr;  // the key whose bytes they begin with
    bool begun = false;                // else: they are the start of a key's bytes
};

TerminfoMatch matchTerminfoKey(const std::vector<TerminfoKey>& keys, std::string_view bytes);

}  // namespace zarnobel
