/*
 * Draws the closing banner, then leaves by exception rather than by return, so a handler further
 * up receives status 0 and control does not come back to the menu.
 */
#include "shell/ExitScreen.h"

#include <string>

#include "console/ProgramEnd.h"
#include "shell/Banner.h"
#include "shell/ProgramTexts.h"

namespace zarnobel {

void ExitScreen(TextScreen& screen) {
    screen.setColors(Color::black, Color::black, Color::black);
    screen.clear();
    const std::string thanks = "Thank you for using " + std::string(programTitle) + "!";
    drawBanner(
        screen,
        {.text = thanks, .column = 18, .foreground = Color::lightBlue, .background = Color::blue});
    throw ProgramEnd{0};
}

}  // namespace zarnobel
