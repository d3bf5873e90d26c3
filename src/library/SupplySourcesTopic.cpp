// The two pages on where to buy supplies and equipment, the second with three sample listings of
// mail-order suppliers (made-up names, and telephone numbers from the range kept for fiction).
#include <array>
#include <optional>

#include "library/ReferenceTopics.h"

namespace zarnobel::library {
namespace {

constexpr BannerTitle sourcesBanner{"Sources for Supplies and Equipment!", 24, Color::lightBlue,
                                    Color::black};

// The banner fills rows 1 to 3; the text starts at row 5.
constexpr auto sourcesLines = std::to_array<Line>({
    bodyAt(5, 1, "The best place to start is a local homebrew shop: it sells everything in"),
    body("these pages, and its staff will gladly answer your questions. Homebrew clubs"),
    body("welcome new brewers and share their advice. Restaurant supply shops sell"),
    body("food-grade pails, and hardware stores food-grade vinyl tubing, 5/16 or 3/8"),
    body("inch inside; aquarium tubing from a pet shop may not be food-grade. Bars and"),
    body("recycling centers are good places to find used pry-off beer bottles."),
    blank(),
    blank(),
    body("If you live far from any store, buy online: many homebrew suppliers ship kits"),
    body("and ingredients anywhere. The next page shows three sample listings: the"),
    body("names and numbers are made up, so search for real shops near you."),
    body("Good luck, and happy brewing!"),
});

// Rows 5 to 9, each block centered under its company name. 555-0100 to 555-0199 reach no one.
constexpr auto suppliers = std::to_array<AddressBlock>({
    {1, "Copper Kettle Brews", "1407 Millrace Road", "Dayton, OH 45402", "1-937-555-0142"},
    {27, "Hopfield Homebrew Emporium", "88 Tamarack Lane", "Missoula, MT 59801", "1-406-555-0178"},
    {59, "Barleycorn Depot", "27 Granary Court", "Portland, ME 04101", "1-207-555-0163"},
});

constexpr auto sourcesPages = std::to_array<Page>({
    {.colors = {Color::black, Color::black, Color::black},
     .order = ColorOrder::beforeClear,
     .headingBlock = std::nullopt,
     .banner = sourcesBanner,
     .colorsAfterBanner = std::nullopt,
     .lines = sourcesLines,
     .addresses = {}},
    {.colors = {Color::lightGrey, Color::black, std::nullopt},
     .order = ColorOrder::beforeClear,
     .headingBlock = std::nullopt,
     .banner = sourcesBanner,
     .colorsAfterBanner = PageColors{Color::lightGrey, Color::black, std::nullopt},
     .lines = {},
     .addresses = suppliers},
});

}  // namespace

const Topic SupplySourcesTopic{sourcesPages};

}  // namespace zarnobel::library
