// The two pages on the four main styles of beer.
#include <array>
#include <optional>
#include <span>

#include "library/ReferenceTopics.h"

namespace zarnobel::library {
namespace {

// Bright white title blocks, and the border back to black after the main menu.
constexpr Page stylesPage(std::span<const Line> lines) {
    // The title block appears in the page's bright white, because drawHeadingBlock sets no colours
    // of its own; the first body line then switches to light grey. The page holds only a span over
    // the lines, so the array passed in must outlive it.
    return {.colors = {Color::brightWhite, Color::black, Color::black},
            .order = ColorOrder::beforeClear,
            .headingBlock = HeadingBlock{"Beer Styles", 35, 11},
            .banner = std::nullopt,
            .colorsAfterBanner = std::nullopt,
            .lines = lines,
            .addresses = {}};
}

// With no row of their own, these 16 entries run on below the title block: rows 3 to 18 if no text
// wraps. An underline's length is not derived from its heading, so a new wording for "Ales" needs
// a new number in place of 4.
constexpr auto stylesLines1 = std::to_array<Line>({
    body("Beers fall into two families by their yeast, ales and lagers, with a few"),
    body("hybrids between them. These pages describe both families, one hybrid, the"),
    body("steam beer, and the stouts, the darkest of the ales. Our recipes add two more"),
    body("ales: an American wheat beer, light and hazy, brewed with wheat malt, and a"),
    body("cream ale, an ale brewed cool so that it tastes like a crisp, pale lager beer."),
    blank(),
    heading("Ales"),
    underline(4),
    body("Ales are brewed warm with top-fermenting yeast. They run from pale to black and"),
    body("from mild to strong: pale ales, brown ales, porters and stouts are all ales."),
    blank(),
    heading("Lagers"),
    underline(6),
    body("Lagers are crisp, clean beers, light to dark in color, most of them moderate"),
    body("in alcohol and hops. They are fermented cool, at about 48 to 58 F, with lager"),
    body("yeast, then stored near freezing for weeks, so a spare refrigerator is a help."),
});

// The bright white blank looks like a plain one. It moves the colour change one line up, so the
// heading "Stouts" finds its colour already in force.
constexpr auto stylesLines2 = std::to_array<Line>({
    heading("Steam Beers"),
    underline(11),
    body("Steam beer, or California common, is a hybrid: lager yeast fermented at ale"),
    body("temperatures, about 58 to 65 F. It is amber, moderate in alcohol and firmly"),
    body("bitter, and it needs no refrigerator at all: a cool room or a basement does it."),
    blank(Color::brightWhite),
    heading("Stouts"),
    underline(6),
    body("Stouts are dark ales, brown to black, with the sharp bite of roasted barley."),
    body("They range from dry Irish stouts of about 4 percent alcohol to sweet milk"),
    body("stouts and strong imperial stouts. Our dry stout is an Irish one."),
    blank(),
    body("Every style has its variations, so there is a beer to suit every taste. An easy"),
    body("way to find yours is to buy a few different malt extract kits, brew them all"),
    body("and taste the results."),
});

// Display order: showTopic walks this array from the front.
constexpr auto stylesPages =
    std::to_array<Page>({stylesPage(stylesLines1), stylesPage(stylesLines2)});

}  // namespace

// The extern declaration in ReferenceTopics.h gives this const external linkage; without that
// include it would be local to this file.
const Topic BeerStylesTopic{stylesPages};

}  // namespace zarnobel::library
