// The screen as a screen reader reads it: the glyphs as Unicode, what cannot be seen as blanks,
// each row without its trailing blanks, one line for each of the 25 rows.
#include "web/ScreenText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/BoxGlyphs.h"

namespace zarnobel {
namespace {

void write(TextScreen::Grid& grid, int row, int column, std::string_view codes,
           std::uint8_t foreground = 7, std::uint8_t background = 0) {
    for (const char code : codes) {
        grid[row][column++] = Cell{.code = static_cast<std::uint8_t>(code),
                                   .foreground = foreground,
                                   .background = background};
    }
}

TEST(ScreenText, EveryRowIsALineWithoutItsTrailingBlanks) {
    const TextScreen::Grid grid{};
    EXPECT_EQ(screenText(grid), std::string(24, '\n'));
}

TEST(ScreenText, GlyphsReadAsTheirCharactersAndHiddenOnesAsBlanks) {
    TextScreen::Grid grid{};
    const char corner = static_cast<char>(cp437::doubleDownAndRight);
    write(grid, 0, 0, std::string{corner} + "Menu");
    write(grid, 1, 2, "seen");
    write(grid, 1, 7, "hidden", 1, 1);  // in its own background colour
    write(grid, 1, 14, "x");
    write(grid, 2, 0, std::string{'\0', 'a', '\xff', 'b', '\x01'});
    write(grid, 3, 70, "   ", 15, 1);  // blanks on a blue background, at the end of the row
    const std::string text = screenText(grid);
    const std::string expected =
        "\u2554Menu\n  seen        x\n a b\u263A\n" + std::string(21, '\n');
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace zarnobel
