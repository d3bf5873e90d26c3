#include "shell/Prompts.h"

#include "shell/Tunes.h"

namespace zarnobel {
namespace {

// Blocks until a key is there; the prompt text is drawn before the first poll. Nothing changes
// the screen while a prompt polls, so drawing it again before every poll would show the same cells.
std::string nextKey(Keyboard& keyboard) {
    for (;;) {
        std::string key = keyboard.pollKey();
        if (!key.empty()) {
            return key;
        }
        keyboard.awaitKey();
    }
}

}  // namespace

int keyValue(std::string_view keyText) {
    const auto start = keyText.find_first_not_of(" \t\n");
    if (start == std::string_view::npos) {
        return 0;
    }
    int value = 0;
    for (const char character : keyText.substr(start)) {
        if (character < '0' || character > '9') {
            break;
        }
        value = value * 10 + (character - '0');
    }
    return value;
}

int choicePrompt(Console& console, int limit, const std::function<void()>& redraw) {
    for (;;) {
        if (redraw) {
            redraw();
        }
        const int value = keyValue(nextKey(console.keyboard));
        if (value >= 1 && value <= limit) {
            console.player.play(acceptTune);
            return value;
        }
        console.player.play(errorTune);
    }
}

void drawSubMenuPrompt(TextScreen& screen) {
    screen.setColors(Color::brightWhite, Color::black);
    screen.locate(17, 1);
    screen.printLine("Choose one:");
}

void waitAnyKey(Console& console) {
    console.screen.setColors(Color::brightWhite, Color::black);
    console.screen.locate(23, 26);
    console.screen.printLine("Press any old key to continue:");
    nextKey(console.keyboard);
}

}  // namespace zarnobel
