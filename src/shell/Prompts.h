// The two ways the program waits for the user: a numeric choice and any key.
#pragma once

#include <functional>
#include <string_view>

#include "shell/Console.h"

namespace zarnobel {

// The number a key text reads as: leading blanks, tabs and line feeds skipped, then the longest
// leading decimal number; 0 where none follows.
int keyValue(std::string_view keyText);

// Waits for a key whose value is 1 to limit, answering a rejected key with errorTune and the
// accepted one with acceptTune. The redraw step, if any, runs before every poll.
int choicePrompt(Console& console, int limit, const std::function<void()>& redraw = {});

// The sub-menus' redraw step: "Choose one:" at row 17, column 1, in 15 on 0.
void drawSubMenuPrompt(TextScreen& screen);

// "Press any old key to continue:" at row 23, column 26, in 15 on 0, until a key is read.
void waitAnyKey(Console& console);

}  // namespace zarnobel
