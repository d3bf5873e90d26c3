#include "recipes/RecipeViewer.h"

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "recipes/FileNameLookup.h"
#include "recipes/PageBreakPrompt.h"
#include "recipes/RecipeFile.h"
#include "recipes/RecipeLookup.h"
#include "recipes/RecipeText.h"
#include "recipes/Throttled.h"
#include "shell/Prompts.h"

namespace zarnobel {
namespace {

constexpr std::string_view pageBreak = "~";
// While a long read runs, the cleared screen and the lines so far are shown at least this often.
constexpr auto progressPeriod = std::chrono::milliseconds(100);

// A Q or q typed while the file is read leaves the listing, as at a page break.
struct ListingLeft {};

// Every read waits for the file together with the keys and the display's events. A Q or q typed
// before the file's first block is read answers its first page break; from then on, it leaves
// between any two blocks, however fast they come.
void waitEachRead(RecipeFile& file, Console& console) {
    if (console.awaitFile) {
        file.setBeforeEachRead([&console, first = true](int descriptor) mutable {
            const auto look =
                first ? Console::LeaveLook::onceReadWaits : Console::LeaveLook::beforeEveryRead;
            first = false;
            if (!console.awaitFile(descriptor, isQuitKey, look)) {
                throw ListingLeft{};
            }
        });
    }
}

// Lines until the end of the file, or until the user quits at a page break; false then.
bool listLines(RecipeFile& file, Console& console) {
    RecipeText text;
    while (!file.atEnd()) {
        std::string line = file.readLine();
        if (line != pageBreak) {
            console.screen.printLine(text.screenCodes(std::move(line)));
        } else if (pageBreakPrompt(console) == PageBreakAnswer::quit) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The cleared screen is shown before the file is opened, so that a read that waits never leaves
// the main menu in view.
void RecipeViewer(Console& console, const std::optional<std::string>& namedFile) {
    TextScreen& screen = console.screen;
    screen.setColors(Color::lightGrey, Color::black, Color::black);
    screen.clear();
    if (console.present) {
        console.present();
    }
    RecipeFile file;
    file.setAfterEachChunk(Throttled(console.present, progressPeriod));
    waitEachRead(file, console);
    file.open(namedFile ? *namedFile
                        : findRecipeFile(recipeFolders(dataFolderVariablesOfThisProcess(),
                                                       installedRecipesFolder()),
                                         findEntryIgnoringCase));
    bool listedToTheEnd = false;
    try {
        listedToTheEnd = listLines(file, console);
    } catch (const ListingLeft&) {
    }
    file.close();
    if (listedToTheEnd) {
        waitAnyKey(console);
    }
}

}  // namespace zarnobel
