#include "shell/ExitScreen.h"

#include <string>

#include "console/ProgramEnd.h"
#include "shell/Banner.h"
#include "shell/ProgramTexts.h"

namespace zarnobel {

void ExitScreen(TextScreen& screen) {
    screen.setColors(0, 0, 0);
    screen.clear();
    const std::string thanks = "Thank you for using " + std::string(programTitle) + "!";
    drawBanner(screen, {.text = thanks, .column = 18, .foreground = 9, .background = 1});
    throw ProgramEnd{0};
}

}  // namespace zarnobel
