/*
 * Draws the main menu, starts its tune, waits for a choice and runs the section that belongs to
 * it, over and over. The choice is an index into a table of functions that share one signature, so
 * the recipe file's name is handed to each of them though only the recipe viewer uses it. The loop
 * has no exit of its own: control leaves it only by an exception.
 */
#include "session/MainMenu.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/BoxGlyphs.h"
#include "library/PageRenderer.h"
#include "library/ReferenceTopics.h"
#include "recipes/RecipeViewer.h"
#include "shell/ExitScreen.h"
#include "shell/Prompts.h"
#include "shell/Tunes.h"

namespace zarnobel {
namespace {

// The number in each text is typed by hand and must equal the item's place here, which in turn
// must match the order of the sections table; the compiler checks neither.
constexpr std::array<std::string_view, 6> menuItems{
    "1) Review necessary supplies",       "2) Review necessary brewing equipment",
    "3) Review recipes for home brewing", "4) Review Beer Styles",
    "5) Sources for Supplies/Equipment",  "6) Exit the program",
};
constexpr int firstItemRow = 8;
constexpr int exitChoice = 6;

void drawMainMenu(TextScreen& screen) {
    screen.clear();
    screen.setColors(Color::lightMagenta, Color::black, Color::lightBlue);
    screen.locate(5, 36);
    screen.printLine("Main Menu");
    screen.locate(6, 36);
    screen.print(glyphs(cp437::lightHorizontal, 9));
    screen.locate(firstItemRow, 20);
    screen.setColors(Color::yellow, Color::black);
    int row = firstItemRow;
    for (const auto item : menuItems) {
        // Each item is placed by itself so that all start in column 20; the six take rows 8 to 13,
        // clear of the prompt on row 16.
        screen.locate(row++, 20);
        screen.printLine(item);
    }
    screen.locate(16, 35);
    screen.printLine("Choose One: ");
}

using RecipesFile = std::optional<std::string>;
using Section = void (*)(Console&, const RecipesFile&);

// The section each choice runs, in menu order.
constexpr std::array<Section, 6> sections{
    [](Console& console, const RecipesFile&) {
        library::showSubMenu(console, library::SuppliesMenu);
    },
    [](Console& console, const RecipesFile&) {
        library::showSubMenu(console, library::EquipmentMenu);
    },
    [](Console& console, const RecipesFile& recipesFile) { RecipeViewer(console, recipesFile); },
    [](Console& console, const RecipesFile&) {
        library::showTopic(console, library::BeerStylesTopic);
    },
    [](Console& console, const RecipesFile&) {
        library::showTopic(console, library::SupplySourcesTopic);
    },
    [](Console& console, const RecipesFile&) { ExitScreen(console.screen); },
};

}  // namespace

void MainMenu(Console& console, const std::optional<std::string>& recipesFile) {
    for (;;) {
        drawMainMenu(console.screen);
        console.player.play(menuTune);
        // Choices count from 1 and the table from 0, so choice 3 runs sections[2]. The index is
        // not checked here: it relies on the prompt giving back 1 to exitChoice.
        sections[choicePrompt(console, exitChoice) - 1](console, recipesFile);
    }
}

}  // namespace zarnobel
