/*
 * Pairs each line of the welcome with its screen row, so that TitleScreen can place them without
 * knowing the layout. The rows skip 9, which leaves a gap between the introduction and the legal
 * notes.
 */
#include "shell/WelcomeText.h"

#include "shell/ProgramTexts.h"

namespace zarnobel {

std::array<WelcomeLine, 10> welcomeLines() {
    // TitleScreen prints from column 2 inside a frame 77 columns wide. With the present names this
    // line takes 71, so names more than 6 characters longer in total would run into the border.
    const std::string greeting = "Welcome to " + std::string(programTitle) + ", written by " +
                                 std::string(authorName) + " to introduce newcomers to home";
    return {{
        {4, greeting},
        {5, "brewing and to the many kinds of equipment and supplies of the hobby:"},
        {6, "malts, hops, yeasts, sugars, fermenters, cappers, hydrometers and more."},
        {7, "Each menu leads to a few pages of plain advice, and the recipes section"},
        {8, "lists seven extract recipes for your first batches of beer."},
        {10, "Please remember: in every state you must be 21 to make beer or wine at home."},
        {11, "A federal law of 1978, in force since 1979, lets a household with one adult"},
        {12, "make up to 100 gallons of beer and 100 of wine a year, and one with two or"},
        {13, "more adults 200 of each, for its own use and never for sale. It does not"},
        {14, "cover distilling. Check your state's laws too, and now let us brew!"},
    }};
}

}  // namespace zarnobel
