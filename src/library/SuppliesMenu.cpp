// The supplies sub-menu and its seven topics: malts, hops, yeast, sugar, flavorings, additives
// and finings, with every page as constant data.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "library/ReferenceTopics.h"

namespace zarnobel::library {
namespace {

// The border is left out, and TextScreen::setColors keeps the setting of a value it is not given,
// so a page does not disturb the border.
constexpr PageColors textColors{
    .foreground = Color::lightGrey, .background = Color::black, .border = std::nullopt};

// The caller picks the order because it decides what the cleared screen looks like:
// TextScreen::clear fills with the colours in force at that moment. With beforeClear these are the
// page's own; with afterClear they are those left by whatever was shown before, and the page's
// colours apply only to what is written next. The title is copied into the page, but the lines are
// only viewed, so their array must have static lifetime.
constexpr Page page(ColorOrder order, const HeadingBlock& title, std::span<const Line> lines) {
    return {.colors = textColors,
            .order = order,
            .headingBlock = title,
            .banner = std::nullopt,
            .colorsAfterBanner = std::nullopt,
            .lines = lines,
            .addresses = {}};
}

// Malts and malt extracts

constexpr HeadingBlock maltsTitle{.title = "Malts and Malt Extracts!", .column = 30, .dashes = 24};

// The first line carries its own position, row 4, which leaves row 3 empty under the title; the
// rest follow by their line ends. The 16 lines therefore fill rows 4 to 19. The text is one
// paragraph broken by hand, so a changed word may mean breaking the following rows anew to keep
// each within 80 characters.
constexpr auto maltsLines1 = std::to_array<Line>({
    headingAt(4, 1, "Malts"),
    underline(5),
    body("Malt is grain, usually barley, that has been soaked in water, allowed to sprout"),
    body("and then dried in a kiln. The sprouting wakes the enzymes of the grain, and in"),
    body("the brewing these turn its starches into sugars, which the yeast ferments into"),
    body("alcohol and carbon dioxide. Malt gives beer its body, its color and most of its"),
    body("flavor. There are several main kinds. PALE MALT is lightly kilned and is the"),
    body("base of most beers, with a light color and a clean, grainy taste. CRYSTAL or"),
    body("CARAMEL MALT is heated while still moist, so that its sugars turn to caramel"),
    body("inside the husk; it is darker and sweeter and adds color and flavor to amber"),
    body("and dark beers. BLACK MALT is the darkest of all, roasted until nearly burnt;"),
    body("it is used in small amounts for a deep color and a dry, roasted taste. Many"),
    body("more kinds exist, such as Munich, chocolate and wheat malts. A special note:"),
    body("pale and other base malts must be mashed, held in hot water until their"),
    body("starches become sugars; study mashing in a good book first. Crystal, chocolate"),
    body("and black malts need no mash: you simply steep them, as our recipes do."),
});

// This page starts one row higher than the first, at row 3, and its 16 lines end at row 18. The
// backslashes before the quotation marks belong to the source only and take no columns on the
// screen.
constexpr auto maltsLines2 = std::to_array<Line>({
    headingAt(3, 1, "Malt Extracts"),
    underline(13),
    body("Malt extracts are syrups or dry powders made from malt that has been mashed and"),
    body("then concentrated commercially. They are the simple, one-step way into the"),
    body("hobby: mixed with water they give a usable wort. Wort, pronounced"),
    body("\"wurt\", is the brewer's word for unfermented beer, the sweet liquid that the"),
    body("yeast will turn into beer. Extracts save the hours that mashing takes and suit"),
    body("the first batches well; mashing can come later, when you want more control over"),
    body("your beer. Extracts come in light, amber and dark kinds, for pale or dark"),
    body("beers. They are sold plain, for you to add your own hops, or already hopped, so"),
    body("that only a short boil is needed and no hops have to be bought. Many extract"),
    body("kits are made for just one style of beer, such as a pilsner, a pale ale, a brown"),
    body("ale or a stout, and they come with the yeast and the directions for brewing"),
    body("that style. Try a few different kits, note what you like about each, and you"),
    body("will soon learn how much the extract shapes the beer. Later on you can blend"),
    body("extracts, or add a little crushed grain of your own."),
});

// These two are the only supplies pages that set their colours after the clear; the other topics
// set them before it.
constexpr auto maltsPages = std::to_array<Page>({
    page(ColorOrder::afterClear, maltsTitle, maltsLines1),
    page(ColorOrder::afterClear, maltsTitle, maltsLines2),
});

// Hops

constexpr HeadingBlock hopsTitle{
    .title = "Hops: pellets, plugs and leaves", .column = 25, .dashes = 31};

// A label and its text share a row but are separate pieces, so both together must fit in 80
// columns. After "Cascade: " the cursor is at column 10 with room for 71 characters, and the 69
// that follow fit; 72 would send the whole text to the next row and leave the label alone. That is
// why the end of the Cascade entry is a body line. The bright white given to the blank lines
// cannot be seen, since an empty line shows no glyph.
constexpr auto hopsLines1 = std::to_array<Line>({
    headingAt(3, 1, "Hops"),
    underline(4),
    body("Hops are the cone-shaped flowers of the hop vine, a tall climbing plant. They"),
    body("give beer its bitterness, its spicy or flowery flavor and its aroma, and they"),
    body("balance the sweetness of the malt. When you add them decides what they give."),
    body("Hops boiled for an hour give bitterness but little flavor, as their oils boil"),
    body("away; hops added 10 to 20 minutes before the end give flavor, and hops added in"),
    body("the last minutes or as the heat goes off give aroma. Each variety has its own"),
    body("character. Bitterness is counted in IBU, international bitterness units; our"),
    body("recipes give each hop's alpha acid, a measure of its bittering strength. Here"),
    body("are some of the common varieties and what they are used for:"),
    label("Cascade: ", "floral and citrusy, with a grapefruit note; the classic American hop,"),
    body("for pale ales, ambers and wheat beer"),
    blank(Color::brightWhite),
    label("Centennial: ", "floral and citrusy, a stronger Cascade; for American ales"),
    blank(Color::brightWhite),
    label("Challenger: ", "spicy and fruity; English bitters and stouts"),
    blank(Color::brightWhite),
    label("Chinook: ", "piney and citrusy, high in alpha; it bitters strong ales well"),
});

// The list of varieties runs on from the page before in alphabetical order, without a heading of
// its own. Nine pairs of a blank row and a label make 18 rows. The blank comes first in each pair,
// so the list also stands one row clear of whatever is above it. A variety added in its place may
// push the last ones on to the next page by hand.
constexpr auto hopsLines2 = std::to_array<Line>({
    blank(Color::brightWhite),
    label("Cluster: ", "a good bittering hop for mild ales and for lagers"),
    blank(Color::brightWhite),
    label("Fuggles: ", "earthy, woody and mild; the English hop of bitters, browns and porters"),
    blank(Color::brightWhite),
    label("Hallertauer: ", "mild, noble aroma hop, low in alpha; lagers, wheat beers"),
    blank(Color::brightWhite),
    label("Hersbrucker: ", "low in bitterness, a mild aroma; European light beers"),
    blank(Color::brightWhite),
    label("Kent Golding: ", "gentle, flowery and honeyed; a classic hop of English pale ale"),
    blank(Color::brightWhite),
    label("Magnum: ", "very high in alpha, clean; bitters any beer well"),
    blank(Color::brightWhite),
    label("Northern Brewer: ", "bitter and pungent; good for porters and for steam beer"),
    blank(Color::brightWhite),
    label("Nugget: ", "very bitter and pungent; good for stouts and ales"),
    blank(Color::brightWhite),
    label("Perle: ", "spicy with a fine aroma; good in darker lagers"),
});

// The last four varieties take 8 rows, then a blank row parts them from 6 rows on forms and
// storage, 15 in all. The label texts stay on one row each, so the pairs keep their even spacing.
// The warning about dogs is split over the last two rows and needs both to make sense.
constexpr auto hopsLines3 = std::to_array<Line>({
    blank(Color::brightWhite),
    label("Pride of Ringwood: ", "bitter and aromatic; used for lagers"),
    blank(Color::brightWhite),
    label("Saaz: ", "delicate, spicy, earthy; the noble hop of a pilsner"),
    blank(Color::brightWhite),
    label("Tettnang: ", "floral, spicy noble hop, low in alpha; lagers, wheat beers"),
    blank(Color::brightWhite),
    label("Willamette: ", "low in bitterness, good in aroma; for ales and stouts"),
    blank(),
    body("Hops are sold in three forms: leaf hops, the whole dried flowers; plugs, whole"),
    body("flowers pressed into small cakes; and pellets, hops shredded and pressed, which"),
    body("keep best. Any form will do, though a recipe needs about 10 percent more leaf"),
    body("hops than pellets. Shops sell many newer varieties too; ask which can stand in."),
    body("Buy hops that smell fresh and keep them in the freezer. Keep hops, fresh or"),
    body("spent, away from dogs: they are poisonous to them, even in small amounts."),
});

// The order matters here more than in other topics, as the varieties continue from page to page.
// All three pages carry the same title, because each begins with a cleared screen.
constexpr auto hopsPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, hopsTitle, hopsLines1),
    page(ColorOrder::beforeClear, hopsTitle, hopsLines2),
    page(ColorOrder::beforeClear, hopsTitle, hopsLines3),
});

// Yeast

constexpr HeadingBlock yeastTitle{
    .title = "Yeast: Top and Bottom Fermenting", .column = 26, .dashes = 32};

// The temperatures are of two kinds: 60 to 70 F is meant for the beer, while 60 to 66 F is for the
// room, which has to be cooler because fermenting beer warms itself. A change to one range should
// keep that gap. Lager yeast has two ranges as well, one for fermenting and a colder one for
// storing. The 17 rows fit on one page.
constexpr auto yeastLines = std::to_array<Line>({
    heading("Top Fermenting"),
    underline(14),
    body("Top fermenting yeast, or ale yeast, is the most common kind. It works best with"),
    body("the beer at about 60 to 70 F; it gathers in a thick foam at the top while it"),
    body("ferments and then sinks to the bottom. It is the easiest yeast for a first beer."),
    body("Fermenting beer runs warmer than the room: give it a cool room of 60 to 66 F."),
    blank(Color::brightWhite),
    heading("Bottom Fermenting"),
    underline(17),
    body("Bottom fermenting yeast, or lager yeast, works at the bottom of the fermenter"),
    body("at cool temperatures: most strains ferment best at about 48 to 58 F. It settles"),
    body("out at the end; the beer is then stored near freezing, at 32 to 40 F, for weeks"),
    body("to mature, which is called lagering. It suits winter brewing."),
    blank(),
    body("Yeast is sold in small packets, dry or liquid. It is the yeast that turns the"),
    body("sugars of the wort into alcohol and carbon dioxide. Your climate and the"),
    body("style of beer you want decide which kind to use."),
});

// One page is enough for this topic, but it still goes into an array, since Topic takes a span of
// pages.
constexpr auto yeastPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, yeastTitle, yeastLines),
});

// Sugar

constexpr HeadingBlock sugarTitle{
    .title = "Sugar: Corn, Cane and Milk", .column = 26, .dashes = 26};

// The opening row of the corn section is exactly 80 characters long, so one more character would
// spill on to a row of its own. The amounts belong together: 0.6 to 1 ounce per gallon is 3 to 5
// ounces in a batch of 5 gallons, and cane sugar at 10 percent less turns 5 ounces into 4.5. As
// the text says, too much can burst bottles, so these figures need care when the wording changes.
constexpr auto sugarLines1 = std::to_array<Line>({
    heading("Corn"),
    underline(4),
    body("Corn sugar, also called dextrose, brewing sugar or priming sugar, is the glucose"),
    body("made from corn. It ferments completely and cleanly: a little raises the alcohol"),
    body("and lightens the body of a beer, and 0.6 to 1 ounce per gallon, boiled in"),
    body("water and mixed in at bottling, carbonates it. Weigh it: too much makes bottles"),
    body("gush or even burst. It is the sugar our recipes use."),
    blank(),
    heading("Cane"),
    underline(4),
    body("Cane sugar, sold as table sugar, is sucrose. Yeast splits it in two and then"),
    body("ferments it every bit as fully as corn sugar, and it primes bottles just as well"),
    body("at about 10 percent less weight. Brown sugar adds a light molasses flavor."),
    blank(),
    heading("Milk"),
    underline(4),
    body("Milk sugar, or lactose, is a sugar that brewing yeast cannot ferment, so it"),
    body("stays in the finished beer as sweetness and body, as in the milk stouts. Stir it"),
    body("into the boil, a half to one pound in 5 gallons. It comes from milk: tell your"),
    body("guests, as no one allergic to milk or unable to digest lactose should drink it."),
});

// Honey and molasses are not named in the topic's title or in its menu item. The closing paragraph
// speaks of all the sugars on both pages, so it has to stay at the end of the last one. This page
// has 17 rows and the first has 20, too many for one screen together.
constexpr auto sugarLines2 = std::to_array<Line>({
    heading("Honey"),
    underline(5),
    body("Honey is used in special dry beers and in meads. It ferments almost completely,"),
    body("so it lightens the body and leaves only a faint honey flavor. Use a pure honey"),
    body("such as clover rather than a processed blend, stir it into the hot wort at the"),
    body("end of the boil, and skim off any wax or foam that rises to the top."),
    blank(),
    heading("Molasses"),
    underline(8),
    body("Molasses flavors and colors special beers such as porters and stouts, giving"),
    body("them a rich, dark flavor. It is not for beginners; save it as a novelty for the"),
    body("day you are an advanced brewer."),
    blank(),
    body("Every fermentable sugar serves one of three purposes: to raise the alcohol of"),
    body("the beer, to stretch the malt extract into more wort, or to carbonate the beer"),
    body("at bottling. Too much of a simple sugar, over a fifth of the fermentables,"),
    body("gives a thin beer with a cider taste, so always weigh it well."),
});

// The sugars named in the title come first, and the page whose closing words sum up the topic
// comes last.
constexpr auto sugarPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, sugarTitle, sugarLines1),
    page(ColorOrder::beforeClear, sugarTitle, sugarLines2),
});

// Flavorings

constexpr HeadingBlock flavoringsTitle{
    .title = "Flavorings (ex: spruce, licorice, ginger)", .column = 20, .dashes = 41};

// Four sections of 5, 5, 5 and 5 rows, the blank rows counted with the section they follow, make
// 20. Each underline is as long as its heading: 6 dashes for "Spruce", 8 for "Licorice". The line
// about yew guards the reader against picking the wrong tree, so it should stay beside the advice
// to pick tips.
constexpr auto flavoringsLines = std::to_array<Line>({
    heading("Spruce"),
    underline(6),
    body("Spruce essence or young spruce tips give a light, resinous taste; use them with"),
    body("care. Pick tips only from unsprayed spruce you are sure of: yew is poisonous."),
    blank(Color::brightWhite),
    heading("Licorice"),
    underline(8),
    body("Licorice flavors dark beers, adds color and helps improve the head retention of"),
    body("the beer. Stick licorice, broken up and added to the boil, is the usual form."),
    blank(),
    heading("Ginger"),
    underline(6),
    body("Ginger is used in lighter beers and ales for a slight flavor and aroma and"),
    body("a mild aftertaste. It is usually added to the boil, fresh and grated."),
    blank(),
    heading("Others"),
    underline(6),
    body("Fruit juices add sugar as well as taste; buy them free of any preservatives,"),
    body("which can stop a fermentation. Flavor extracts add taste only. Try them all"),
    body("later, once your basic beers come out well."),
});

// The title given here has 41 characters and starts at column 20, so it ends in column 60, well
// inside the row.
constexpr auto flavoringsPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, flavoringsTitle, flavoringsLines),
});

// Miscellaneous additives

constexpr HeadingBlock additivesTitle{
    .title = "Misc. Additives (ex: Water Salts, Yeast Food)", .column = 20, .dashes = 45};

// Gypsum appears twice on purpose of the text: first as one example of a water salt, then in a
// section of its own with its effect on mash and hops. A change to what one place says should be
// checked against the other. The sections take 6, 6 and 4 rows, 16 in all.
constexpr auto additivesLines1 = std::to_array<Line>({
    heading("Water Salts"),
    underline(11),
    body("Water salts are minerals such as gypsum and calcium chloride. They add what"),
    body("very soft water lacks, calcium above all, which helps the yeast and shapes the"),
    body("flavor. Extract brewers rarely need them, since the extract holds minerals too."),
    blank(),
    heading("Yeast Food"),
    underline(10),
    body("Yeast food, or yeast nutrient, gives yeast extra nitrogen, vitamins and minerals"),
    body("to multiply. Malt wort already holds most of these, but nutrient helps a wort"),
    body("made largely of honey or sugar to ferment soundly."),
    blank(Color::brightWhite),
    heading("Gypsum"),
    underline(6),
    body("Gypsum, or calcium sulfate, hardens soft water and makes a mash more acidic;"),
    body("its sulfate gives the hops a crisper bite. Use it sparingly."),
});

// All three headings happen to be 13 characters long, hence the equal underlines; each must still
// be counted again if its heading changes. The last paragraph is set apart by a blank row because
// it applies to every additive of the topic, not to malto-dextrin alone. The page has 19 rows.
constexpr auto additivesLines2 = std::to_array<Line>({
    heading("Ascorbic Acid"),
    underline(13),
    body("Ascorbic acid, or vitamin C, is no preservative: in wort with iron or copper it"),
    body("can even speed staling. Careful transfers without splashing protect far better."),
    blank(),
    heading("Heading Agent"),
    underline(13),
    body("Heading agents are liquids and powders that help beer form a lasting head."),
    body("They steady the foam; the fizz itself comes from the priming sugar."),
    blank(Color::brightWhite),
    heading("Malto-Dextrin"),
    underline(13),
    body("Malto-dextrin adds body to a beer without adding sweetness, odor or color. It"),
    body("is barely fermentable, so it stays in the finished beer and gives a fuller feel."),
    body("Use it sparingly, as too much gives a heavy, dull beer."),
    blank(),
    body("Use each additive sparingly and follow the directions on its package exactly, as"),
    body("more is not better. And a tip for fun: a few drops of green food coloring make"),
    body("a fine beer for Saint Patrick's Day."),
});

// The 16 and 19 rows of the two lists would need 36 with a blank row between them, more than the
// 25 rows of the screen.
constexpr auto additivesPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, additivesTitle, additivesLines1),
    page(ColorOrder::beforeClear, additivesTitle, additivesLines2),
});

// Finings

constexpr HeadingBlock finingsTitle{
    .title = "Finings (Isinglass, Irish Moss)", .column = 28, .dashes = 31};

// Gelatin is a third section that the title does not name. The times differ in what they count
// from: isinglass goes in about 24 hours before bottling, Irish moss in the last 10 to 15 minutes
// of the boil, so the two are not interchangeable steps. With blank rows the page comes to 19.
constexpr auto finingsLines = std::to_array<Line>({
    heading("Isinglass"),
    underline(9),
    body("Isinglass is a fining made from fish and added about 24 hours before bottling."),
    body("It binds the tiny particles floating in the beer so that they settle to the"),
    body("bottom of the fermenter, giving the beer a clear sparkle."),
    blank(),
    heading("Irish Moss"),
    underline(10),
    body("Irish moss is a dried seaweed. About 1 teaspoon in the last 10 to 15 minutes of"),
    body("any boil helps the proteins clump together and settle out, for a clearer beer."),
    blank(Color::brightWhite),
    heading("Gelatin Finings"),
    underline(15),
    body("Gelatin finings are a good general fining agent. Plain gelatin traps the larger"),
    body("particles in the beer and makes them settle to the bottom."),
    blank(),
    body("Finings give homebrew the clarity of commercial beers. Not every beer"),
    body("needs them, though heavy grain beers may. Time and a cool temperature will"),
    body("clear most beers too, so be patient before you reach for them."),
});

// The span in the page points at the list above, so the list has to be declared first and keep its
// static storage.
constexpr auto finingsPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, finingsTitle, finingsLines),
});

// The sub-menu

constexpr Topic maltsTopic{.pages = maltsPages};
// The page count comes from the array, three here, and is not written anywhere else.
constexpr Topic hopsTopic{.pages = hopsPages};
constexpr Topic yeastTopic{.pages = yeastPages};
constexpr Topic sugarTopic{.pages = sugarPages};
constexpr Topic flavoringsTopic{.pages = flavoringsPages};
constexpr Topic additivesTopic{.pages = additivesPages};
constexpr Topic finingsTopic{.pages = finingsPages};

// These texts are written separately from the page titles and differ from them in small ways, such
// as "Yeasts" here and "Yeast" on the page, so a renamed topic has to be changed in both places.
// The number in front is plain text too and must equal the item's position, counted from 1.
constexpr auto suppliesItems = std::to_array<std::string_view>({
    "1) Malts and Malt Extracts",
    "2) Hops: pellets, plugs and leaves",
    "3) Yeasts: Top and bottom fermenting",
    "4) Sugars: corn, cane and milk",
    "5) Flavorings (ex: spruce, licorice, ginger)",
    "6) Misc. Additives (ex: water salts, yeast food)",
    "7) Finings (isinglass, Irish moss, etc.)",
});

// Runs parallel to the items: choice v opens topics[v - 1], so choice 6 takes index 5, the
// additives. Nothing checks at compile time that both lists have the same length or order, so an
// entry is added to both at the same position. The pointers refer to constants of this file, which
// live as long as the program.
constexpr auto suppliesTopics = std::to_array<const Topic*>({
    &maltsTopic,
    &hopsTopic,
    &yeastTopic,
    &sugarTopic,
    &flavoringsTopic,
    &additivesTopic,
    &finingsTopic,
});

}  // namespace

// With constinit the compiler rejects the definition unless its value is fixed before any run-time
// initialization, so code that runs during start-up in another source file already finds the menu
// complete. The name is visible there because the included header declares it extern; a const
// without that would stay local to this file.
constinit const SubMenu SuppliesMenu{
    .bannerTitle = "Reviewing the necessary supplies!",
    .items = suppliesItems,
    .topics = suppliesTopics,
};

}  // namespace zarnobel::library
