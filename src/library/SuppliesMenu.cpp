// The supplies sub-menu and its seven topics: malts, hops, yeast, sugar, flavorings, additives
// and finings, with every page as constant data.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "library/ReferenceTopics.h"

namespace zarnobel::library {
namespace {

constexpr PageColors textColors{.foreground = 7, .background = 0, .border = std::nullopt};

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

constexpr auto maltsLines1 = std::to_array<Line>({
    headingAt(4, 1, "Malts"),
    underline(5),
    body("Malt is barley that has been soaked in water, allowed to sprout and then dried"),
    body("in a kiln. The sprouting wakes the enzymes of the grain, and in the brewing"),
    body("these turn its starches into sugars, which the yeast ferments into alcohol"),
    body("and carbon dioxide. Malt gives beer its body, its color and most of its flavor."),
    body("There are several main kinds. PALE MALT is lightly kilned and is the base of"),
    body("most beers, with a light color and a clean, grainy taste. CRYSTAL or CARAMEL"),
    body("MALT is heated while still moist, so that its sugars turn to caramel inside"),
    body("the husk; it is darker and sweeter and adds color and flavor to dark beers and"),
    body("ales. BLACK MALT is the darkest of all, roasted until nearly burnt; it is used"),
    body("in small amounts for a deep color and a dry, roasted taste. Many more kinds"),
    body("exist, such as Munich, chocolate and wheat malts, each worth an experiment."),
    body("A special note: brewing from raw malt needs the mashing process, in which the"),
    body("crushed grain is held in hot water until its starches become sugars. Study"),
    body("mashing in a good book before you try it."),
});

constexpr auto maltsLines2 = std::to_array<Line>({
    headingAt(3, 1, "Malt Extracts"),
    underline(13),
    body("Malt extracts are syrups or dry powders made from malt that has been mashed and"),
    body("then concentrated commercially. They are the simple, one-step way into the"),
    body("hobby: mixed with a little water they give a usable wort. Wort, pronounced"),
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

constexpr auto maltsPages = std::to_array<Page>({
    page(ColorOrder::afterClear, maltsTitle, maltsLines1),
    page(ColorOrder::afterClear, maltsTitle, maltsLines2),
});

// Hops

constexpr HeadingBlock hopsTitle{
    .title = "Hops: pellets, plugs and leaves", .column = 25, .dashes = 31};

constexpr auto hopsLines1 = std::to_array<Line>({
    headingAt(3, 1, "Hops"),
    underline(4),
    body("Hops are the cone-shaped flowers of the hop vine, a tall climbing plant. They"),
    body("give beer its spicy, bitter flavor and its fragrant aroma, and they balance the"),
    body("sweetness of the malt. When you add them decides the balance. Hops boiled"),
    body("a long time with the extract, an hour or so, flavor the wort strongly and"),
    body("make it bitter, while hops added only in the last few minutes of the boil"),
    body("give a strong aroma but little flavor, as their oils have no time to boil"),
    body("away. Each variety has its own character, so the choice of hops shapes the"),
    body("beer as much as the malt does. Here are some of the common varieties and"),
    body("what they are used for:"),
    label("Bullion: ", "pungent and aromatic with a blackcurrant note; used mainly for flavor"),
    body("in the stronger English bitter ales."),
    blank(15),
    label("B.C. Bramling: ", "pleasant and light in taste; for the light English styles"),
    blank(15),
    label("Cascade: ", "fragrant and flowery; a good hop for any use"),
    blank(15),
    label("Chinook: ", "fragrant but very bitter; it is best in porters and in stouts"),
});

constexpr auto hopsLines2 = std::to_array<Line>({
    blank(15),
    label("Cluster: ", "a good bittering hop for mild ales and for lagers"),
    blank(15),
    label("Erocia: ", "spicy and bitter with little aroma; used for bittering ales and stouts"),
    blank(15),
    label("Fuggles: ", "spicy with a mild aroma; for the darker beers and stouts"),
    blank(15),
    label("Hallertauer: ", "mellow and good for aroma but poor for bittering beer"),
    blank(15),
    label("Hersbrucker: ", "low in bitterness, with a mild aroma; for European light beers"),
    blank(15),
    label("Kent Golding: ", "light in flavor with a good aroma; for pale ales"),
    blank(15),
    label("Northern Brewer: ", "bitter and pungent; good for porters and for steam beer"),
    blank(15),
    label("Nugget: ", "very bitter and pungent; good for stouts and ales"),
    blank(15),
    label("Perle: ", "spicy with a fine aroma; good in darker lagers"),
});

constexpr auto hopsLines3 = std::to_array<Line>({
    blank(15),
    label("Pride of Ringwood: ", "bitter and aromatic; used for lagers"),
    blank(15),
    label("Saaz: ", "delicate, dry and pungent; the noble hop of pilsner"),
    blank(15),
    label("Tettnang: ", "mildly bitter; brings out the aroma of the grain in lagers"),
    blank(15),
    label("Willamette: ", "low in bitterness, good in aroma; for ales and stouts"),
    blank(),
    body("Hops are sold in three forms. Leaves are the whole fresh flowers, dried as they"),
    body("were picked. Plugs are whole flowers pressed into small cakes. Pellets are hops"),
    body("shredded, compressed and formed into pellets; they keep best. Any form will do,"),
    body("though a recipe needs more leaf hops than pellets by weight, as pellets give up"),
    body("their bitterness more readily. Freshness counts too: buy hops that smell fresh"),
    body("and keep them cold. The choice is yours."),
});

constexpr auto hopsPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, hopsTitle, hopsLines1),
    page(ColorOrder::beforeClear, hopsTitle, hopsLines2),
    page(ColorOrder::beforeClear, hopsTitle, hopsLines3),
});

// Yeast

constexpr HeadingBlock yeastTitle{
    .title = "Yeast: Top and Bottom Fermenting", .column = 26, .dashes = 32};

constexpr auto yeastLines = std::to_array<Line>({
    heading("Top Fermenting"),
    underline(14),
    body("Top fermenting yeast, also called ale yeast, is the most common kind. It"),
    body("ferments the wort at warmer temperatures, above 58 degrees, and while it"),
    body("works it gathers in a thick, creamy foam at the top of the wort, then settles to"),
    body("the bottom once the fermenting is done. It is the best choice in warm climates."),
    blank(15),
    heading("Bottom Fermenting"),
    underline(17),
    body("Bottom fermenting yeast, or lager yeast, works at the bottom of the fermenter"),
    body("at low temperatures. It keeps working slowly down to 32 degrees, but does best"),
    body("between 42 and 55 degrees, and it settles out at the end of fermentation. It is"),
    body("the yeast for brewing in winter and in cool climates."),
    blank(),
    body("Yeast is sold in small packets, dry or liquid. It is the yeast that turns the"),
    body("sugars of the wort into alcohol and carbon dioxide. Your climate and the"),
    body("style of beer you want decide which kind to use."),
});

constexpr auto yeastPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, yeastTitle, yeastLines),
});

// Sugar

constexpr HeadingBlock sugarTitle{
    .title = "Sugar: Corn, Cain and Milk", .column = 26, .dashes = 26};

constexpr auto sugarLines1 = std::to_array<Line>({
    heading("Corn"),
    underline(4),
    body("Corn sugar, also called brewing or priming sugar, ferments more readily than any"),
    body("sugar but pure glucose, which it very nearly is. Being a simple sugar, it"),
    body("ferments completely and cleanly: it raises the yield and the alcohol of a beer"),
    body("without a cider taste, and a small measure added at bottling carbonates it. Use"),
    body("it in every recipe that calls for added fermentables."),
    blank(),
    heading("Cain"),
    underline(4),
    body("Cane sugar, sold as brown sugar or table sugar, is sucrose, a double sugar that"),
    body("yeast must first split in two. Used in quantity it thins the beer and gives it a"),
    body("strong cider taste, a common cause of off-flavored beer. Not recommended."),
    blank(),
    heading("Milk"),
    underline(4),
    body("Milk sugar, or lactose, is gaining popularity. It is a complex sugar that"),
    body("brewing yeasts cannot ferment, so it stays in the finished beer as sweetness and"),
    body("body. It is sometimes used in stouts for a fuller flavor, as in the milk or"),
    body("cream stouts. Use it only with reserve, once you are sure of your skill."),
});

constexpr auto sugarLines2 = std::to_array<Line>({
    heading("Honey"),
    underline(5),
    body("Honey is used in special dry beers and in meads. It is a natural sugar and"),
    body("works well when the fermentation is vigorous. Use pure clover honey rather than"),
    body("a processed honey, and when you heat it with the wort, skim off any wax or foam"),
    body("that rises to the top."),
    blank(),
    heading("Molasses"),
    underline(8),
    body("Molasses flavors and colors special beers such as porters and stouts, giving"),
    body("them a rich, dark flavor. It is not for beginners; save it as a novelty for the"),
    body("day you are an advanced brewer."),
    blank(),
    body("Every kind of sugar serves one of three purposes: to raise the alcohol of"),
    body("the beer, to stretch the malt extract into more wort, or to carbonate the beer"),
    body("at bottling. Too much sugar gives a thin beer with a cider taste, so always"),
    body("add it with care and measure it well."),
});

constexpr auto sugarPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, sugarTitle, sugarLines1),
    page(ColorOrder::beforeClear, sugarTitle, sugarLines2),
});

// Flavorings

constexpr HeadingBlock flavoringsTitle{
    .title = "Flavorings (ex: spruce, licorice, ginger)", .column = 20, .dashes = 41};

constexpr auto flavoringsLines = std::to_array<Line>({
    heading("Spruce"),
    underline(6),
    body("Spruce is a common additive that gives the beer a light spruce taste and aroma."),
    body("Use spruce essence or fresh young tips sparingly: a little goes a long way."),
    blank(15),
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
    body("Other flavorings include fruit juices and extracts, added for their taste,"),
    body("and their sugars also help the fermentation along. They are something to try"),
    body("later, once your basic beers come out well."),
});

constexpr auto flavoringsPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, flavoringsTitle, flavoringsLines),
});

// Miscellaneous additives

constexpr HeadingBlock additivesTitle{
    .title = "Misc. Additives (ex: Water Salts, Yeast Food)", .column = 20, .dashes = 45};

constexpr auto additivesLines1 = std::to_array<Line>({
    heading("Water Salts"),
    underline(12),
    body("Water salts are neutral minerals that help the yeast to a proper fermentation"),
    body("by supplying what the water lacks. They are recommended wherever your tap water"),
    body("is very soft, as soft water holds few of the minerals that yeast needs."),
    blank(),
    heading("Yeast Food"),
    underline(10),
    body("Yeast food, or yeast nutrient, gives the yeast the nitrogen and minerals that it"),
    body("needs to multiply. It ensures a very vigorous fermentation, and a pinch of it"),
    body("will often get a stuck fermentation going again."),
    blank(15),
    heading("Gypsum"),
    underline(6),
    body("Gypsum, or calcium sulfate, raises the hardness and acidity of the water. It"),
    body("is effective in alkaline water, and its calcium helps to protect the yeast."),
});

constexpr auto additivesLines2 = std::to_array<Line>({
    heading("Asorbic Acid"),
    underline(12),
    body("Ascorbic acid, or vitamin C, is an anti-oxidant and preservative. It guards the"),
    body("beer against the stale off tastes that come from contact with oxygen."),
    blank(),
    heading("Heading Agent"),
    underline(13),
    body("Heading agents are concentrated liquids or powders that give beer a fine,"),
    body("lasting head and help keep the beer fully carbonated until the last glass."),
    blank(15),
    heading("Malto-Dextrin"),
    underline(13),
    body("Malto-dextrin adds body to a beer without adding sweetness, odor or color. It"),
    body("is not fermentable, so it stays in the finished beer and gives it a fuller feel."),
    body("Use it sparingly, as too much gives a heavy, dull beer."),
    blank(),
    body("Use each additive sparingly and follow the directions on its package exactly, as"),
    body("more is not better. And a tip for fun: a few drops of green food coloring make"),
    body("a fine beer for Saint Patrick's Day."),
});

constexpr auto additivesPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, additivesTitle, additivesLines1),
    page(ColorOrder::beforeClear, additivesTitle, additivesLines2),
});

// Finings

constexpr HeadingBlock finingsTitle{
    .title = "Finings (Isinglass, Irish Moss)", .column = 28, .dashes = 32};

constexpr auto finingsLines = std::to_array<Line>({
    heading("Isinglass"),
    underline(9),
    body("Isinglass is a fining made from fish and added about 24 hours before bottling."),
    body("It binds the tiny particles floating in the beer so that they settle to the"),
    body("bottom of the fermenter, giving the beer a clear sparkle."),
    blank(),
    heading("Irish Moss"),
    underline(10),
    body("Irish moss is a dried seaweed, added late in the boil to remove the larger malt"),
    body("proteins. It is useful when other grains go into the boil with the extract."),
    blank(15),
    heading("Gelatin Finings"),
    underline(15),
    body("Gelatin finings are a good general fining agent. Plain gelatin traps the larger"),
    body("particles in the beer and makes them settle to the bottom."),
    blank(),
    body("Finings give homebrew the clarity of commercial beers. Not every beer"),
    body("needs them, though heavy grain beers may. Time and a cool temperature will"),
    body("clear most beers too, so be patient before you reach for them."),
});

constexpr auto finingsPages = std::to_array<Page>({
    page(ColorOrder::beforeClear, finingsTitle, finingsLines),
});

// The sub-menu

constexpr Topic maltsTopic{.pages = maltsPages};
constexpr Topic hopsTopic{.pages = hopsPages};
constexpr Topic yeastTopic{.pages = yeastPages};
constexpr Topic sugarTopic{.pages = sugarPages};
constexpr Topic flavoringsTopic{.pages = flavoringsPages};
constexpr Topic additivesTopic{.pages = additivesPages};
constexpr Topic finingsTopic{.pages = finingsPages};

constexpr auto suppliesItems = std::to_array<std::string_view>({
    "1) Malts and Malt Extracts",
    "2) Hops: pellets, plugs and leaves",
    "3) Yeasts: Top and bottom fermenting",
    "4) Sugars: corn, cane and milk",
    "5) Flavorings (ex: spruce, licorice, ginger)",
    "6) Misc. Additives (ex: water salts, yeast food)",
    "7) Finings (isinglass, irish moss, etc.)",
});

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

constinit const SubMenu SuppliesMenu{
    .bannerTitle = "Reviewing the necessary supplies!",
    .items = suppliesItems,
    .topics = suppliesTopics,
};

}  // namespace zarnobel::library
