// The two pages on the four main styles of beer.
#include <array>
#include <optional>
#include <span>

#include "library/ReferenceTopics.h"

namespace zarnobel::library {
namespace {

// Bright white title blocks, and the border back to black after the main menu.
constexpr Page stylesPage(std::span<const Line> lines) {
    return {.colors = {15, 0, 0},
            .order = ColorOrder::beforeClear,
            .headingBlock = HeadingBlock{"Beer Styles", 35, 11},
            .banner = std::nullopt,
            .colorsAfterBanner = std::nullopt,
            .lines = lines,
            .addresses = {}};
}

constexpr auto stylesLines1 = std::to_array<Line>({
    body("There are many styles of beer on the market, but four of them are the most"),
    body("distinctive: ales, lagers, steam beers and stouts. Most other beers are a"),
    body("combination of the traits of these four, borrowing the color of one and the"),
    body("yeast or the hops of another. To keep things simple, these pages describe only"),
    body("the four main styles."),
    blank(),
    heading("Ales"),
    underline(4),
    body("Ales are robust, light-colored beers with a sharp, strong hop flavor and more"),
    body("alcohol than the average beer. They are brewed warm, with top-fermenting yeast."),
    blank(),
    heading("Lagers"),
    underline(6),
    body("Lagers are crisp, dry beers, light to dark in color, and fairly low in alcohol"),
    body("and hops. They are fermented cooler than other beers, at 42 to 55 degrees"),
    body("Fahrenheit, with bottom-fermenting yeast, so a refrigerator should be used."),
});

constexpr auto stylesLines2 = std::to_array<Line>({
    heading("Steam Beers"),
    underline(11),
    body("Steam beers are made with bottom-fermenting lager yeast, but are fermented warm"),
    body("like an ale. They are light to dark in color, high in alcohol, and vary in"),
    body("hops. Since they need no refrigerator, they are good beers for warm weather."),
    blank(15),
    heading("Stouts"),
    underline(6),
    body("Stouts are very thick, dark European beers, brown to black in color, high in"),
    body("alcohol and hops. They are made with top-fermenting yeast and range from dry"),
    body("to mildly sweet."),
    blank(),
    body("Every style has its variations, so there is a beer to suit every taste. An easy"),
    body("way to find yours is to buy a few different malt extract kits, brew them all"),
    body("and taste the results."),
});

constexpr auto stylesPages =
    std::to_array<Page>({stylesPage(stylesLines1), stylesPage(stylesLines2)});

}  // namespace

const Topic BeerStylesTopic{stylesPages};

}  // namespace zarnobel::library
