#include "shell/WelcomeText.h"

#include "shell/ProgramTexts.h"

namespace zarnobel {

std::array<WelcomeLine, 10> welcomeLines() {
    const std::string greeting = "Welcome to " + std::string(programTitle) + ", written by " +
                                 std::string(authorName) + " to introduce newcomers to home";
    return {{
        {4, greeting},
        {5, "brewing and to the many kinds of equipment and supplies of the hobby:"},
        {6, "malts, hops, yeasts, sugars, fermenters, cappers, hydrometers and more."},
        {7, "Each menu leads to a few pages of plain advice, and the recipes section"},
        {8, "lists seven extract recipes for your first batches of beer."},
        {10, "Please remember: brewing alcoholic beverages under the age of 21 is illegal."},
        {11, "A federal law of 1978, in force since 1979, lets an adult make up to 100"},
        {12, "gallons of beer or wine a year, and a household of two or more adults 200,"},
        {13, "for personal or family use, never for sale. It does not cover distilling."},
        {14, "Check your state's laws too. Now gather your supplies, and let us brew!"},
    }};
}

}  // namespace zarnobel
