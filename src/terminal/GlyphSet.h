// How each glyph goes out to the terminal. Where the locale is UTF-8, as UTF-8. Otherwise the
// frames and lines in the terminal's alternate character set where its entry has one, and every
// other glyph as the locale's own character for it, else the nearest ASCII one; no byte of such a
// glyph is ever a C1 control (0x80 to 0x9F), which the terminal would take as a sequence.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zarnobel {

// The terminal's alternate character set as its terminfo entry gives it.
struct AlternateCharset {
    // acsc: pairs of a VT100 line-drawing character and what the terminal takes for it.
    std::string pairs;
    std::string enter;  // enacs, where the entry has it, then smacs
    std::string exit;   // rmacs
};

// The byte of the locale's character set for a character; nothing where it has none.
using LocaleCharacter = std::function<std::optional<unsigned char>(char32_t)>;

class GlyphSet {
  public:
    struct Encoded {
        std::array<char, 4> bytes{};
        std::uint8_t length = 0;
        bool alternate = false;  // written in the alternate character set
    };

    // UTF-8.
    GlyphSet() = default;
    // For a locale that is not UTF-8.
    GlyphSet(const LocaleCharacter& localeCharacter, const AlternateCharset& alternate);
    // UTF-8 for a terminal that draws the characters of ambiguous width wide (a CJK setting):
    // each of those as its nearest ASCII character, so that every glyph takes one column.
    static GlyphSet narrowUtf8();

    // Every glyph as UTF-8, the full block included; where not, the full block is drawn as a
    // blank in its colour, exact in any character set and width.
    [[nodiscard]] bool utf8() const { return utf8_; }
    [[nodiscard]] Encoded encode(char32_t glyph) const;
    [[nodiscard]] int length(char32_t glyph) const;
    // A single ASCII byte, which even a terminal that repeats no more can repeat.
    [[nodiscard]] bool singleAsciiByte(char32_t glyph) const;
    // Appends the glyph, switching the alternate set on or off where it needs; `inAlternate` is
    // whether the terminal is in it.
    void append(std::string& out, char32_t glyph, bool& inAlternate) const;
    // Back to the normal set, where the terminal is in the alternate one.
    void leaveAlternate(std::string& out, bool& inAlternate) const;
    [[nodiscard]] const std::string& enterAlternate() const { return enter_; }
    [[nodiscard]] const std::string& exitAlternate() const { return exit_; }

  private:
    void sortTable();

    bool utf8_ = true;
    bool singleBytes_ = false;                         // every glyph one byte
    std::vector<std::pair<char32_t, Encoded>> table_;  // ordered by glyph
    std::string enter_;
    std::string exit_;
};

}  // namespace zarnobel
