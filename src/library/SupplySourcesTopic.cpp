// The two pages on where to buy supplies and equipment, the second with three mail-order suppliers.
#include <array>
#include <optional>

#include "library/ReferenceTopics.h"

namespace zarnobel::library {
namespace {

constexpr BannerTitle sourcesBanner{"Sources for Supplies and Equipment!", 24, 9, 0};

// The banner fills rows 1 to 3; the text starts at row 5.
constexpr auto sourcesLines = std::to_array<Line>({
    bodyAt(5, 1, "The best place to start looking for supplies and equipment is the classified"),
    body("section of your telephone directory. Look under wine makers, brewing"),
    body("supplies, restaurant equipment, janitorial equipment, bottled water"),
    body("services, glass recycling centers, pet shops, and gourmet or specialty food"),
    body("shops. Pet shops sell clear tubing that makes a good siphon hose, and"),
    body("gourmet shops often carry malt and hops."),
    blank(),
    blank(),
    body("If you live far from any such shop, you can turn to mail order. The next page"),
    body("lists a few reputable mail-order companies, all of which will send you their"),
    body("free catalog on request. Write or call them to get one and compare prices."),
    body("Good luck, and happy brewing!"),
});

// Rows 5 to 9, each block centred under its company name.
constexpr auto suppliers = std::to_array<AddressBlock>({
    {1, "Copper Kettle Brews", "1407 Millrace Road", "Dayton, OH 45402", "1-937-555-0142"},
    {27, "Hopfield Homebrew Emporium", "88 Tamarack Lane", "Missoula, MT 59801", "1-406-555-0178"},
    {59, "Barleycorn Depot", "27 Granary Court", "Portland, ME 04101", "1-207-555-0163"},
});

constexpr auto sourcesPages = std::to_array<Page>({
    {.colors = {0, 0, 0},
     .order = ColorOrder::beforeClear,
     .headingBlock = std::nullopt,
     .banner = sourcesBanner,
     .colorsAfterBanner = std::nullopt,
     .lines = sourcesLines,
     .addresses = {}},
    {.colors = {7, 0, std::nullopt},
     .order = ColorOrder::beforeClear,
     .headingBlock = std::nullopt,
     .banner = sourcesBanner,
     .colorsAfterBanner = PageColors{7, 0, std::nullopt},
     .lines = {},
     .addresses = suppliers},
});

}  // namespace

const Topic SupplySourcesTopic{sourcesPages};

}  // namespace zarnobel::library
