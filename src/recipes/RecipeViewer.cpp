#include "recipes/RecipeViewer.h"

#include <chrono>
#include <string>
#include <string_view>

#include "recipes/FileNameLookup.h"
#include "recipes/PageBreakPrompt.h"
#include "recipes/RecipeFile.h"
#include "recipes/RecipeLookup.h"
#include "recipes/Throttled.h"
#include "shell/Prompts.h"

namespace zarnobel {
namespace {

constexpr std::string_view pageBreak = "~";
// While a long read runs, the cleared screen and the lines so far are shown at least this often.
constexpr auto progressPeriod = std::chrono::milliseconds(100);

}  // namespace

void RecipeViewer(Console& console, const std::optional<std::string>& namedFile) {
    TextScreen& screen = console.screen;
    screen.setColors(7, 0, 0);
    screen.clear();
    RecipeFile file;
    file.setAfterEachChunk(Throttled(console.present, progressPeriod));
    file.open(namedFile ? *namedFile
                        : findRecipeFile(recipeFolders(dataFolderVariablesOfThisProcess()),
                                         findEntryIgnoringCase));
    while (!file.atEnd()) {
        const std::string line = file.readLine();
        if (line != pageBreak) {
            screen.printLine(line);
        } else if (pageBreakPrompt(console) == PageBreakAnswer::quit) {
            file.close();
            return;
        }
    }
    file.close();
    waitAnyKey(console);
}

}  // namespace zarnobel
