#include "shell/Banner.h"

#include "shell/DecorationStrip.h"

namespace zarnobel {

void drawBanner(TextScreen& screen, const BannerTitle& title) {
    screen.setColors(13, 1, 0);
    screen.print(glyph(201));
    screen.print(glyphs(205, 77));
    screen.printLine(glyph(187));
    screen.locate(2, 1);
    screen.printLine(glyph(186));
    screen.locate(2, 79);
    screen.printLine(glyph(186));
    screen.print(glyph(200));
    screen.print(glyphs(205, 77));
    screen.printLine(glyph(188));

    screen.setColors(10, 1, 0);
    screen.locate(2, 2);
    screen.printLine(decorationStrip());
    screen.locate(2, 72);
    screen.printLine(decorationStrip());

    screen.setColors(title.foreground, title.background);
    screen.locate(2, title.column);
    screen.printLine(title.text);
}

}  // namespace zarnobel
