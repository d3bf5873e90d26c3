/*
 * Draws the double-line frame first, then lays the two strips and the title over its middle row,
 * so the order of the steps matters.
 */
#include "shell/Banner.h"

#include "console/BoxGlyphs.h"
#include "shell/DecorationStrip.h"

namespace zarnobel {

void drawBanner(TextScreen& screen, const BannerTitle& title) {
    screen.setColors(Color::lightMagenta, Color::blue, Color::black);
    screen.print(glyph(cp437::doubleDownAndRight));
    // One corner, 77 lines and one corner make 79 columns, matching the right edge at column 79.
    screen.print(glyphs(cp437::doubleHorizontal, 77));
    screen.printLine(glyph(cp437::doubleDownAndLeft));
    screen.locate(2, 1);
    screen.printLine(glyph(cp437::doubleVertical));
    screen.locate(2, 79);
    screen.printLine(glyph(cp437::doubleVertical));
    // No locate here: the bottom edge relies on printLine having moved on to row 3.
    screen.print(glyph(cp437::doubleUpAndRight));
    screen.print(glyphs(cp437::doubleHorizontal, 77));
    screen.printLine(glyph(cp437::doubleUpAndLeft));

    screen.setColors(Color::lightGreen, Color::blue, Color::black);
    screen.locate(2, 2);
    screen.printLine(decorationStrip());
    screen.locate(2, 72);
    screen.printLine(decorationStrip());

    screen.setColors(title.foreground, title.background);
    // The column is used as given; nothing here centres the title.
    screen.locate(2, title.column);
    screen.printLine(title.text);
}

}  // namespace zarnobel
