#include "shell/WelcomeText.h"

#include "shell/ProgramTexts.h"

namespace zarnobel {

std::array<WelcomeLine, 10> welcomeLines() {
    const std::string greeting = "Welcome to " + std::string(programTitle) + ", written by " +
                                 std::string(authorName) + " to introduce newcomers";
    return {{
        {4, greeting},
        {5, "to home brewing to the many kinds of equipment and supplies of the hobby:"},
        {6, "malts, hops, yeasts, sugars, fermenters, cappers, hydrometers and more."},
        {7, "Each menu leads to a few pages of plain advice, and the recipes section"},
        {8, "lists tried recipes for your first batches of beer."},
        {10, "Please remember: brewing alcoholic beverages under the age of 21 is illegal."},
        {11, "A federal law of 1977 allows an adult to brew up to 100 gallons of"},
        {12, "alcoholic beverage a year for personal use, and a household of two adults"},
        {13, "up to 200 gallons a year."},
        {14, "So gather your supplies, sanitize everything, and let us begin to brew!"},
    }};
}

}  // namespace zarnobel
