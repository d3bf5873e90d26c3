#include "shell/TitleScreen.h"

#include "shell/DecorationStrip.h"
#include "shell/ProgramTexts.h"
#include "shell/Prompts.h"
#include "shell/Tunes.h"
#include "shell/WelcomeText.h"

namespace zarnobel {
namespace {

constexpr int frameWidth = 77;  // columns 2 to 78 between the corners

void drawFrameRow(TextScreen& screen, int left, int right) {
    screen.print(glyph(left));
    screen.print(glyphs(205, frameWidth));
    screen.printLine(glyph(right));
}

void drawFrame(TextScreen& screen) {
    screen.setColors(13, 1, 0);
    screen.locate(1, 1);
    drawFrameRow(screen, 213, 184);
    for (int row = 2; row <= 14; ++row) {
        screen.locate(row, 1);
        screen.printLine(glyph(179));
        screen.locate(row, 79);
        screen.printLine(glyph(179));
    }
    drawFrameRow(screen, 212, 190);
    screen.locate(3, 1);
    drawFrameRow(screen, 198, 181);
}

void drawHeading(TextScreen& screen) {
    screen.setColors(9, 0, 0);
    screen.locate(2, 19);
    screen.print(std::string(programTitle) + " By: ");
    screen.setColors(7, 0, 0);
    screen.printLine(authorName);
    screen.locate(2, 3);
    screen.setColors(10, 0, 0);
    screen.printLine(decorationStrip());
    screen.locate(2, 71);
    screen.printLine(decorationStrip());
}

}  // namespace

void TitleScreen(Console& console) {
    TextScreen& screen = console.screen;
    screen.clear();
    drawFrame(screen);
    drawHeading(screen);
    screen.setColors(11, 0);
    for (const auto& line : welcomeLines()) {
        screen.locate(line.row, 2);
        screen.printLine(line.text);
    }
    console.player.play(introTune);
    screen.locate(16, 30);
    screen.setColors(15, 0, 0);
    waitAnyKey(console);
}

}  // namespace zarnobel
