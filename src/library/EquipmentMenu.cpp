// The equipment sub-menu and the pages of its five topics.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "library/ReferenceTopics.h"

namespace zarnobel::library {
namespace {

// Every equipment page sets light grey on black, leaving the border as it is.
constexpr Page equipmentPage(HeadingBlock block, std::span<const Line> lines) {
    return {.colors = {7, 0, std::nullopt},
            .order = ColorOrder::beforeClear,
            .headingBlock = block,
            .banner = std::nullopt,
            .colorsAfterBanner = std::nullopt,
            .lines = lines,
            .addresses = {}};
}

constexpr HeadingBlock sanitizersTitle{"Sanitizers and Brushes", 28, 22};
constexpr HeadingBlock boilersTitle{"Boilers and Fermenters", 30, 22};
constexpr HeadingBlock airLocksTitle{"Air Locks, Cappers, Hoses and Hydrometers", 20, 41};
constexpr HeadingBlock bottlesTitle{"Bottles, Caps and Labels", 30, 24};
constexpr HeadingBlock miscTitle{"Misc. Equipment", 34, 15};

constexpr auto sanitizersLines = std::to_array<Line>({
    heading("Sanitizers"),
    underline(10),
    body("All of your brewing equipment must be cleaned and sterilized before each use,"),
    body("since bacteria and wild yeast will spoil a batch long before you can taste it."),
    body("The most common sanitizer is unscented household bleach, mixed 30 to 1 in cold"),
    body("water; soak the equipment for twenty minutes and rinse it well with clean water"),
    body("until no smell of chlorine is left. A commercial sanitizer that works with"),
    body("activated oxygen is a good second choice and easier on your hands. Remember:"),
    body("EVERYTHING that touches your brew MUST be CLEAN and SANITIZED. NO EXCEPTIONS!"),
    blank(),
    heading("Brushes"),
    underline(7),
    body("Brushes do the other half of the cleaning job. Ordinary household brushes will"),
    body("do for the larger pieces such as the boiler and the pails, but a BOTTLE BRUSH"),
    body("is a must for beer bottles, since nothing else reaches the bottom. Keep a good"),
    body("bristle brush for the fermenter; soft bristles will not scratch the plastic."),
});

constexpr auto boilersLines = std::to_array<Line>({
    heading("Boilers"),
    underline(7),
    body("You need a large steel pot that holds about 5 gallons to boil the wort on the"),
    body("stove. Stainless or enameled steel is best. A gas stove heats more evenly"),
    body("than an electric one, but electric does fine."),
    blank(),
    heading("Fermenters"),
    underline(10),
    body("Fermenters are the large plastic pails and jugs in which your beer ferments. A"),
    body("food-grade plastic pail of 6 1/2 to 10 gallons with a tight lid makes a fine"),
    body("primary or single-stage fermenter. Glass or plastic carboys serve as secondary"),
    body("fermenters, where the beer clears and matures off the spent yeast. The lid of"),
    body("the pail needs a small hole, fitted with a rubber grommet, to hold an air lock."),
    blank(),
    body("Shop around before you buy, as local sources are often cheaper than mail order."),
    body("Restaurant supply shops sell food-grade pails, and bottled-water distributors"),
    body("often sell glass or plastic carboys. Ask at a local restaurant or a bakery too;"),
    body("they may give away their used food-grade pails."),
});

constexpr auto airLocksLines1 = std::to_array<Line>({
    heading("Air Locks"),
    underline(9),
    body("Air locks are small devices that let the gas made by fermenting beer escape from"),
    body("the fermenter while nothing at all can get back in, which keeps out bacteria and"),
    body("wild yeast and keeps the container from bursting under the pressure. For an"),
    body("airtight seal they need drilled rubber stoppers or gaskets, sold separately."),
    blank(),
    heading("Cappers"),
    underline(7),
    body("Cappers crimp the caps onto the bottles. Of the several designs on the market"),
    body("we recommend the BENCH CAPPER, which stands on a table and leaves both hands"),
    body("free, and the DOUBLE-LEVER hand capper. Hammer cappers are the cheapest, but"),
    body("they can shatter a bottle if they are struck in the wrong place."),
    blank(),
    heading("Hoses"),
    underline(5),
    body("Hoses are used to siphon the brew from one container to another or into the"),
    body("bottles. The usual kind is clear, non-toxic plastic tubing, so you can see the"),
    body("beer flow. Shut-off clamps for the hose are recommended."),
});

constexpr auto airLocksLines2 = std::to_array<Line>({
    heading("Hydrometers"),
    underline(11),
    body("A hydrometer measures the specific gravity of your beer at each stage of"),
    body("fermentation. Specific gravity is a scale of how much solid matter, mostly"),
    body("sugar, is dissolved in the wort compared with plain water, which reads 1.000."),
    body("Reading it before fermentation starts and again at the end tells you when the"),
    body("beer is done and how strong it is; some newer hydrometers also show the"),
    body("potential alcohol on a second scale. A very useful tool, and one we recommend."),
});

constexpr auto bottlesLines = std::to_array<Line>({
    heading("Bottles"),
    underline(7),
    body("Bottles hold your beer through its last stage, aging and serving. The usual"),
    body("choice is the 12-ounce returnable bottle. Larger ones, even wine bottles of"),
    body("the champagne kind, serve as well if their glass is strong and takes a cap."),
    body("Restaurants, bars and recycling centers are all good sources of used bottles."),
    blank(),
    heading("Caps"),
    underline(4),
    body("Bottle caps are cheap. Buy them by the gross from a home-brew shop or by mail"),
    body("order; caps printed with a design cost a little more. Use new caps every"),
    body("time, because a used cap will not seal."),
    blank(),
    heading("Labels"),
    underline(6),
    body("Labels are optional, but they are fun and help you to tell your batches"),
    body("apart. Sticky-back labels come plain or printed; you can also make your own"),
    body("from office labels, or from squares of paper stuck on with white glue, which"),
    body("washes off in warm water."),
});

constexpr auto miscLines1 = std::to_array<Line>({
    heading("Wort Chiller"),
    underline(12),
    body("A wort chiller cools the boiled wort as fast as possible, which shortens the"),
    body("cooling time and with it the time that the warm wort lies exposed to bacteria"),
    body("in the air. Most are a coil of copper tubing through which cold tap water runs."),
    body("It is not a must, but it is a big help if you brew in a hot environment."),
    blank(),
    heading("Boiling Bags"),
    underline(12),
    body("Boiling bags are reusable muslin bags that work like tea bags. The hops and"),
    body("other additives are boiled inside them, so nothing has to be strained out"),
    body("of the wort later."),
    blank(),
    heading("ph Test Kits"),
    underline(12),
    body("A pH test kit measures the acidity or alkalinity of your brew. A mash and wort"),
    body("of the right acidity help towards a vigorous fermentation and a mellow taste."),
});

constexpr auto miscLines2 = std::to_array<Line>({
    heading("Bottle Fillers"),
    underline(14),
    body("A bottle filler is a rigid tube with a valve at the tip that fits on the siphon"),
    body("hose. It fills each bottle from the bottom up, which reduces oxidation."),
    blank(),
    heading("Funnels"),
    underline(7),
    body("Funnels let you fill bottles from the top, or pour your wort into a carboy."),
    body("Some of them come with a strainer built in, to hold back hops and other bits."),
    blank(),
    heading("Grain Mill"),
    underline(10),
    body("A grain mill cracks and crushes grain and malt for mashing. Of the types"),
    body("on the market we recommend the bench type, which clamps to a table."),
    blank(),
    heading("Jet Bottle/Carboy Washers"),
    underline(25),
    body("A jet washer is a high-pressure water jet that screws onto a kitchen faucet"),
    body("or a garden hose. It cleans out a bottle or a carboy with one blast and"),
    body("saves you a lot of time."),
});

constexpr auto sanitizersPages =
    std::to_array<Page>({equipmentPage(sanitizersTitle, sanitizersLines)});
constexpr auto boilersPages = std::to_array<Page>({equipmentPage(boilersTitle, boilersLines)});
constexpr auto airLocksPages = std::to_array<Page>({
    equipmentPage(airLocksTitle, airLocksLines1),
    equipmentPage(airLocksTitle, airLocksLines2),
});
constexpr auto bottlesPages = std::to_array<Page>({equipmentPage(bottlesTitle, bottlesLines)});
constexpr auto miscPages = std::to_array<Page>({
    equipmentPage(miscTitle, miscLines1),
    equipmentPage(miscTitle, miscLines2),
});

constexpr Topic sanitizersTopic{sanitizersPages};
constexpr Topic boilersTopic{boilersPages};
constexpr Topic airLocksTopic{airLocksPages};
constexpr Topic bottlesTopic{bottlesPages};
constexpr Topic miscTopic{miscPages};

constexpr auto equipmentItems = std::to_array<std::string_view>({
    "1) Sanitizers and Brushes",
    "2) Boilers and Fermenters",
    "3) Airlocks, Cappers, Hoses and Hydrometers",
    "4) Bottles, Caps and Labels",
    "5) Misc. Equipment",
});

constexpr auto equipmentTopics = std::to_array<const Topic*>({
    &sanitizersTopic,
    &boilersTopic,
    &airLocksTopic,
    &bottlesTopic,
    &miscTopic,
});

}  // namespace

const SubMenu EquipmentMenu{"Reviewing the necessary equipment!", equipmentItems, equipmentTopics};

}  // namespace zarnobel::library
