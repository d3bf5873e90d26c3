// The equipment sub-menu and the pages of its five topics.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "library/ReferenceTopics.h"

namespace zarnobel::library {
namespace {

// Every equipment page sets light gray on black, leaving the border as it is.
constexpr Page equipmentPage(HeadingBlock block, std::span<const Line> lines) {
    // With beforeClear the colours are in force when the screen is cleared, and TextScreen::clear
    // fills its blanks with the current ones, so the whole page turns to this background. The
    // lines are only viewed, not copied: the array passed in must live as long as the page, which
    // the constants at namespace scope do.
    return {.colors = {Color::lightGrey, Color::black, std::nullopt},
            .order = ColorOrder::beforeClear,
            .headingBlock = block,
            .banner = std::nullopt,
            .colorsAfterBanner = std::nullopt,
            .lines = lines,
            .addresses = {}};
}

// The last two values are the title's column and the length of its underline. The length is not
// worked out from the title, so a new wording needs a new count: this title has 22 characters and
// fills columns 28 to 49.
constexpr HeadingBlock sanitizersTitle{"Sanitizers and Brushes", 28, 22};
constexpr HeadingBlock boilersTitle{"Boilers and Fermenters", 30, 22};
// At 41 characters this is the longest of the five titles; from column 20 it ends in column 60.
constexpr HeadingBlock airLocksTitle{"Air Locks, Cappers, Hoses and Hydrometers", 20, 41};
constexpr HeadingBlock bottlesTitle{"Bottles, Caps and Labels", 30, 24};
constexpr HeadingBlock miscTitle{"Misc. Equipment", 34, 15};

// Each line is one screen row, broken by hand, so a text must not pass 80 characters or it wraps
// and pushes the rest down. The number given to underline is the length of the heading above it,
// here 10 for "Sanitizers", and changes with it. The warning against mixing bleach runs over two
// rows, which must stay together and in order.
constexpr auto sanitizersLines = std::to_array<Line>({
    heading("Sanitizers"),
    underline(10),
    body("Clean every piece of equipment first, then sanitize it. Sanitizing kills most"),
    body("germs but does not sterilize, and it cannot work through dirt. Most brewers now"),
    body("use a no-rinse sanitizer, acid-based or iodophor, mixed as its label says."),
    body("Plain unscented bleach works too: 2 teaspoons per gallon of cold water, 20"),
    body("minutes, then rinse well. Wear gloves and eye protection. NEVER mix bleach with"),
    body("an acid sanitizer, vinegar, ammonia or other cleaners: the gas is poisonous."),
    body("All that touches the beer after the boil MUST be CLEAN and SANITIZED. ALWAYS!"),
    blank(),
    heading("Brushes"),
    underline(7),
    body("Brushes do the cleaning that must come first. Household brushes will do for"),
    body("the pot, and a soft brush or a sponge for the plastic pails, as scratches hide"),
    body("germs. A BOTTLE BRUSH is a must for beer bottles, as nothing else reaches the"),
    body("bottom. Rinse off all the soap before you sanitize."),
});

// These are 18 rows, 20 with the title's two. A line ended on row 24 scrolls the screen and takes
// the title off the top, so a page has to stay short of that.
constexpr auto boilersLines = std::to_array<Line>({
    heading("Boilers"),
    underline(7),
    body("You need a large pot of 5 gallons or more, so that 3 gallons of wort can boil"),
    body("with room for the foam. Stainless steel, enameled steel or aluminum all do;"),
    body("what matters is a stove that brings 3 gallons to a full, rolling boil."),
    blank(),
    heading("Fermenters"),
    underline(10),
    body("Fermenters are the food-grade pails and jugs in which your beer ferments. A"),
    body("6 1/2 gallon plastic pail with a tight lid and gallon marks is all our recipes"),
    body("need; its lid holds the airlock in a rubber grommet. Carboys serve later, for"),
    body("an optional second stage. A glass carboy is heavy, slippery when wet and breaks"),
    body("if knocked or heated: carry it in a crate or carrier, never by the neck."),
    blank(),
    body("Shop around before you buy: homebrew shops and online stores sell starter kits"),
    body("with the pail, the bottling bucket and the small parts. Restaurant supply shops"),
    body("sell food-grade pails, and a bakery may give away its used ones. Never pour hot"),
    body("wort into any fermenter: chill it in the pot first, as every recipe does."),
});

// The first two body rows are exactly 80 characters long, the most a row can hold. They do not
// leave an empty row behind them, because TextScreen wraps only when another glyph follows, and
// the line end alone moves the cursor down.
constexpr auto airLocksLines1 = std::to_array<Line>({
    heading("Air Locks"),
    underline(9),
    body("Airlocks are small devices that let out the gas made by fermenting beer from the"),
    body("fermenter, while they keep out air, bacteria and wild yeast, and keep the bucket"),
    body("from bursting. As the beer cools, a little of their liquid is drawn back in, so"),
    body("fill them to the line with no-rinse sanitizer. Each fits a stopper or grommet."),
    blank(),
    heading("Cappers"),
    underline(7),
    body("Cappers crimp the caps onto the bottles. A two-handled WING CAPPER is cheap"),
    body("and easy to use; a BENCH CAPPER, which stands on a table and leaves a hand"),
    body("free, is quicker for many bottles and handles odd sizes. Both suit beginners."),
    body("Press down slowly and evenly, and check that each cap is crimped all round."),
    blank(),
    heading("Hoses"),
    underline(5),
    body("Hoses siphon the beer from one container to another or into the bottles. Use"),
    body("clear food-grade vinyl or silicone tubing, 5/16 or 3/8 inch inside to fit your"),
    body("racking cane, and sanitize it every time. A shut-off clamp is a great help."),
});

// Hydrometers have a page of their own because the room runs out: the first page holds 19 rows,
// and a blank row and these 8 would make 28, more than the whole screen.
constexpr auto airLocksLines2 = std::to_array<Line>({
    heading("Hydrometers"),
    underline(11),
    body("A hydrometer measures the specific gravity of your beer at each stage of"),
    body("fermentation: how much sugar is dissolved in it compared with plain water,"),
    body("which reads 1.000. Readings before and after fermentation tell you when the"),
    body("beer is done and how strong it is. Spin it to shed its bubbles, and read it at"),
    body("the flat surface. Its slip tells at what temperature it reads true, often 60"),
    body("or 68 F. Take samples with a sanitized wine thief, and never pour them back."),
});

// The three sections take 19 rows, blank rows between them included. There is no blank row after
// the last section, as nothing follows it.
constexpr auto bottlesLines = std::to_array<Line>({
    heading("Bottles"),
    underline(7),
    body("Bottles hold your beer for aging and serving. Use brown 12-ounce pry-off beer"),
    body("bottles: caps do not seal on twist-off ones. Beer or champagne bottles that"),
    body("take a standard cap serve too; never wine bottles. Bars and recycling centers"),
    body("are good sources. Check each for chips or cracks; reject thin ones."),
    blank(),
    heading("Caps"),
    underline(4),
    body("Bottle caps are cheap. Buy them by the gross, from a homebrew shop or online;"),
    body("caps with a printed design cost a little more. Use new caps every time, each"),
    body("one sanitized, because a used cap will not seal."),
    blank(),
    heading("Labels"),
    underline(6),
    body("Labels are optional, but they are fun and help you to tell your batches"),
    body("apart. Sticky-back labels come plain or printed; you can also make your own"),
    body("from office labels, or from squares of paper stuck on with white glue, which"),
    body("washes off in warm water."),
});

// The 17 rows here and the 20 of the next list cannot share a screen, so the topic is split
// between two sections, never inside one.
constexpr auto miscLines1 = std::to_array<Line>({
    heading("Wort Chiller"),
    underline(12),
    body("A wort chiller cools the boiled wort as fast as possible, which shortens the"),
    body("time that the warm wort lies open to bacteria. Most are a coil of copper tubing"),
    body("through which cold tap water runs; set it in the boil for its last 15 minutes"),
    body("to sanitize it. It is not a must, but a big help in a hot climate."),
    blank(),
    heading("Boiling Bags"),
    underline(12),
    body("Boiling bags are reusable muslin bags that work like tea bags. The hops and"),
    body("other additives are boiled inside them, so nothing has to be strained out"),
    body("of the wort later."),
    blank(),
    heading("pH Test Kits"),
    underline(12),
    body("A pH test kit measures the acidity of a brew. Extract brewers do not need one:"),
    body("it matters in a mash, which works best at about pH 5.2 to 5.6."),
});

// With 20 rows this is the longest equipment list; with the title it reaches 22 rows, so little
// can be added before the page scrolls.
constexpr auto miscLines2 = std::to_array<Line>({
    heading("Bottle Fillers"),
    underline(14),
    body("A bottle filler is a rigid tube with a valve at the tip that fits on the siphon"),
    body("hose. It fills each bottle from the bottom up, which reduces oxidation."),
    blank(),
    heading("Funnels"),
    underline(7),
    body("A big funnel pours cooled wort into a carboy; hot wort can crack the glass. A"),
    body("small one pours the priming syrup. Never fill bottles through a funnel."),
    blank(),
    heading("Grain Mill"),
    underline(10),
    body("A grain mill cracks grain for mashing; most today are two-roller mills."),
    body("An extract brewer needs none: buy the grains for steeping ready crushed."),
    blank(),
    heading("Jet Bottle/Carboy Washers"),
    underline(25),
    body("A jet washer is a high-pressure water jet that screws onto a kitchen faucet"),
    body("or a garden hose. It cleans out a bottle or a carboy with one blast and"),
    body("saves you a lot of time."),
});

// A topic views an array of pages, so a single page is wrapped in an array as well and is shown
// the same way as several.
constexpr auto sanitizersPages =
    std::to_array<Page>({equipmentPage(sanitizersTitle, sanitizersLines)});
constexpr auto boilersPages = std::to_array<Page>({equipmentPage(boilersTitle, boilersLines)});
// Pages appear in array order, each after a key press. Each one starts on a cleared screen, which
// is why the title is given again.
constexpr auto airLocksPages = std::to_array<Page>({
    equipmentPage(airLocksTitle, airLocksLines1),
    equipmentPage(airLocksTitle, airLocksLines2),
});
constexpr auto bottlesPages = std::to_array<Page>({equipmentPage(bottlesTitle, bottlesLines)});
constexpr auto miscPages = std::to_array<Page>({
    equipmentPage(miscTitle, miscLines1),
    equipmentPage(miscTitle, miscLines2),
});

// A topic holds only a view of its pages, with their number taken from the array, so adding a page
// there needs no change here.
constexpr Topic sanitizersTopic{sanitizersPages};
constexpr Topic boilersTopic{boilersPages};
constexpr Topic airLocksTopic{airLocksPages};
constexpr Topic bottlesTopic{bottlesPages};
constexpr Topic miscTopic{miscPages};

// The numbers are part of the texts and nothing derives them from the position. An item that is
// moved or added needs its number changed by hand, and the same move made in the topic list.
constexpr auto equipmentItems = std::to_array<std::string_view>({
    "1) Sanitizers and Brushes",
    "2) Boilers and Fermenters",
    "3) Airlocks, Cappers, Hoses and Hydrometers",
    "4) Bottles, Caps and Labels",
    "5) Misc. Equipment",
});

// In the order of the items, as choice v opens topics[v - 1]: choice 3 takes index 2, the air
// locks. Pointers are kept, so the topics must outlive the menu.
constexpr auto equipmentTopics = std::to_array<const Topic*>({
    &sanitizersTopic,
    &boilersTopic,
    &airLocksTopic,
    &bottlesTopic,
    &miscTopic,
});

}  // namespace

// A const at namespace scope is normally visible in its own source file only. The extern
// declaration in the included header gives this one external linkage, so other files can use it
// although all it points to is local here.
const SubMenu EquipmentMenu{"Reviewing the necessary equipment!", equipmentItems, equipmentTopics};

}  // namespace zarnobel::library
