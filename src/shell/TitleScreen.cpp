#include "shell/TitleScreen.h"

#include "console/BoxGlyphs.h"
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
    screen.print(glyphs(cp437::doubleHorizontal, frameWidth));
    screen.printLine(glyph(right));
}

void drawFrame(TextScreen& screen) {
    screen.setColors(Color::lightMagenta, Color::blue, Color::black);
    screen.locate(1, 1);
    drawFrameRow(screen, cp437::downSingleAndRightDouble, cp437::downSingleAndLeftDouble);
    for (int row = 2; row <= 14; ++row) {
        screen.locate(row, 1);
        screen.printLine(glyph(cp437::lightVertical));
        screen.locate(row, 79);
        screen.printLine(glyph(cp437::lightVertical));
    }
    drawFrameRow(screen, cp437::upSingleAndRightDouble, cp437::upSingleAndLeftDouble);
    screen.locate(3, 1);  // the divider below the heading joins the two sides
    drawFrameRow(screen, cp437::verticalSingleAndRightDouble, cp437::verticalSingleAndLeftDouble);
}

void drawHeading(TextScreen& screen) {
    screen.setColors(Color::lightBlue, Color::black, Color::black);
    screen.locate(2, 19);
    screen.print(std::string(programTitle) + " By: ");
    screen.setColors(Color::lightGrey, Color::black, Color::black);
    screen.printLine(authorName);
    screen.locate(2, 3);
    screen.setColors(Color::lightGreen, Color::black, Color::black);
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
    screen.setColors(Color::lightCyan, Color::black);
    for (const auto& line : welcomeLines()) {
        screen.locate(line.row, 2);
        screen.printLine(line.text);
    }
    console.player.play(introTune);
    // Neither shows: waitAnyKey places and colours its own prompt. Kept as the screen's sequence
    // has them, since they are part of what the console does before the prompt.
    screen.locate(16, 30);
    screen.setColors(Color::brightWhite, Color::black, Color::black);
    waitAnyKey(console);
}

}  // namespace zarnobel
