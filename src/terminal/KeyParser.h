// Reads the key at the start of a terminal's input: one of the terminfo entry's keys, a CSI or
// SS3 sequence, a control string (DCS, OSC), Escape before a key for Alt, or a character in UTF-8
// or in the locale's 8-bit set. The bytes come as the CSI guard passes them on, so a sequence
// holds only the parameters of a key's.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>
#include <vector>

#include "terminal/TerminalKey.h"
#include "terminal/TerminfoKeys.h"

namespace zarnobel {

struct ParsedKey {
    enum class Result {
        key,        // the key and its length in bytes
        needsMore,  // the bytes begin a key whose rest has not come
        nothing,    // no bytes
    };
    Result result = Result::nothing;
    std::size_t length = 0;
    TerminalKey key;
};

class KeyParser {
  public:
    KeyParser(std::vector<TerminfoKey> terminfoKeys, bool utf8);

    // The key the bytes begin with. Forced, the bytes are read as they stand where the rest of a
    // key has not come: a lone Escape is the Escape key, a sequence's start is Alt with the
    // character after the Escape, and a character cut short is one that names no key.
    [[nodiscard]] ParsedKey parse(std::string_view bytes, bool force) const;

  private:
    [[nodiscard]] ParsedKey sequence(std::string_view bytes, bool force) const;
    [[nodiscard]] ParsedKey plain(std::string_view bytes, bool force) const;
    [[nodiscard]] ParsedKey character(std::string_view bytes, bool force) const;

    std::vector<TerminfoKey> terminfoKeys_;
    std::bitset<256> terminfoFirstBytes_;  // the bytes that begin a terminfo key
    bool terminfoKeyBeginsWithTwoEscapes_ = false;
    bool utf8_;
};

}  // namespace zarnobel
