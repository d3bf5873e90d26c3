// Code page 437: the glyph shown for each code, and typed characters back to their codes.
#include "console/Cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace zarnobel {
namespace {

// The code is an int so that SCOPED_TRACE prints it as a number; a std::uint8_t would be printed
// as a character. The call casts it back.
struct Glyph {
    int code;
    char32_t shows;
};

// The glyphs the screens draw by number, the pictures of control codes, and the blanks.
constexpr Glyph unicodeOfCode[] = {
    {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'}, {181, U'\u2561'},
    {184, U'\u2555'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {190, U'\u255B'},
    {196, U'\u2500'}, {198, U'\u255E'}, {200, U'\u255A'}, {201, U'\u2554'}, {205, U'\u2550'},
    {212, U'\u2558'}, {213, U'\u2552'}, {219, U'\u2588'}, {1, U'\u263A'},   {2, U'\u263B'},
    {3, U'\u2665'},   {7, U'\u2022'},   {13, U'\u266A'},  {27, U'\u2190'},  {31, U'\u25BC'},
    {127, U'\u2302'}, {65, U'A'},       {126, U'~'},      {128, U'\u00C7'}, {130, U'\u00E9'},
    {171, U'\u00BD'}, {224, U'\u03B1'}, {254, U'\u25A0'}, {0, U' '},        {32, U' '},
    {255, U' '},
};

TEST(Cp437, ShowsEachCodeAsItsGlyph) {
    for (const Glyph& glyph : unicodeOfCode) {
        SCOPED_TRACE(glyph.code);
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(glyph.code)), glyph.shows);
    }
}

TEST(Cp437, GivesEveryCodeItsOwnGlyphButTheBlanks) {
    std::set<char32_t> glyphs;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        glyphs.insert(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
    EXPECT_EQ(glyphs.size(), 256u - 2u);  // 0, 32 and 255 all show a blank
}

// Stops before 255: that code shows the same blank as 0 and 32, so its glyph cannot lead back to
// it alone.
TEST(Cp437, TypedCharactersOfTheUpperHalfGiveTheirCodes) {
    for (int code = 128; code < 255; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
    }
}

// An empty code means the page has no such character, which differs from code 0, the answer for
// U+0000.
struct Typed {
    char32_t character;
    std::optional<std::uint8_t> code;
};

// Typing is not simply the glyph table reversed. U+007F gives 127 although that code shows a
// house, and the no-break space gives 255 although that code shows an ordinary space. The page has
// é but not À.
constexpr Typed typedCodes[] = {
    {U'\0', 0},
    {U'A', 65},
    {U'\x7f', 127},
    {U'\u00E9', 130},
    {U'\u00FC', 129},
    {U'\u00A0', 255},
    {U'\u00C0', std::nullopt},
    {U'\u20AC', std::nullopt},
    {U'\U0001F37A', std::nullopt},
};

TEST(Cp437, TypedCharactersGiveTheirCodesOrNothing) {
    for (const Typed& typed : typedCodes) {
        SCOPED_TRACE(static_cast<std::uint32_t>(typed.character));
        EXPECT_EQ(unicodeToCp437(typed.character), typed.code);
    }
}

}  // namespace
}  // namespace zarnobel
