/*
 * Draws the prompt and polls for a key, starting over after each wait, until a key decides between
 * quitting and the next page.
 */
#include "recipes/PageBreakPrompt.h"

#include <string>
#include <string_view>

namespace zarnobel {
namespace {

constexpr std::string_view promptText = "Press any key to continue or 'Q' to quit:";

void drawPrompt(TextScreen& screen) {
    screen.setColors(Color::brightWhite, Color::black);
    // The 41 characters fill columns 20 to 60.
    screen.locate(23, 20);
    screen.printLine(promptText);
}

}  // namespace

bool isQuitKey(const std::string& keyText) {
    return keyText == "Q" || keyText == "q";
}

PageBreakAnswer pageBreakPrompt(Console& console) {
    for (;;) {
        drawPrompt(console.screen);
        const std::string key = console.keyboard.pollKey();
        if (key.empty()) {
            // The result is not used here: the next round's pollKey supplies the key.
            console.keyboard.awaitKey();
            continue;
        }
        if (isQuitKey(key)) {
            return PageBreakAnswer::quit;
        }
        console.screen.clear();
        console.screen.setColors(Color::lightGrey, Color::black);
        return PageBreakAnswer::continueListing;
    }
}

}  // namespace zarnobel
