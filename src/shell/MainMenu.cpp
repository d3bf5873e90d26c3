/*
 * Runs the main menu as an endless cycle: draw the items, play the tune, wait for a valid number,
 * act on it. The loop has no exit condition, so it is left by an exception, such as the ProgramEnd
 * that ExitScreen throws.
 */
#include "MainMenu.h"

#include <array>
#include <string_view>

#include "ExitScreen.h"
#include "Prompts.h"
#include "Tunes.h"

namespace zarnobel {
namespace {

constexpr std::array<std::string_view, 6> menuItems{
    "1) Review necessary supplies",       "2) Review necessary brewing equipment",
    "3) Review recipes for home brewing", "4) Review Beer Styles",
    "5) Sources for Supplies/Equipment",  "6) Exit the program",
};
constexpr int firstItemRow = 8;
// Also the upper limit given to choicePrompt, so it must equal the number of the last item: 6 is
// accepted, 7 gets the error tune and another wait.
constexpr int exitChoice = 6;

void drawMainMenu(TextScreen& screen) {
    screen.clear();
    screen.setColors(13, 0, 9);
    screen.locate(5, 36);
    screen.printLine("Main Menu");
    screen.locate(6, 36);
    screen.print(glyphs(196, 9));
    screen.locate(firstItemRow, 20);
    screen.setColors(14, 0);
    int row = firstItemRow;
    for (const auto item : menuItems) {
        // The six items fill rows 8 to 13; a ninth would land on row 16, where the prompt goes.
        screen.locate(row++, 20);
        screen.printLine(item);
    }
    screen.locate(16, 35);
    screen.printLine("Choose One: ");
}

void runSection(Console& console, int choice) {
    switch (choice) {
        case exitChoice:
            // No break is needed, because ExitScreen is declared noreturn.
            ExitScreen(console.screen);
        default:
            break;
    }
}

}  // namespace

void MainMenu(Console& console) {
    for (;;) {
        drawMainMenu(console.screen);
        console.player.play(menuTune);
        runSection(console, choicePrompt(console, exitChoice));
    }
}

}  // namespace zarnobel
