// The shipped recipes keep their own arithmetic: each recipe's printed original gravity, alcohol,
// bitterness, priming sugar (per gallon and for the batch) and the temperature of the wort after
// the top-up follow from its ingredients and steps, so a changed recipe cannot drift from its
// figures; each recipe sits inside its style; the room each beer ferments in suits its range; the
// kit's ice and the fermenter's weight are worked out; and the recipe index agrees with the
// recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarnobel {
namespace {

// ---------------------------------------------------------------------------------------------
// The brewing arithmetic, in one place.

// Gravity points (thousandths of specific gravity above 1) that one pound gives in one US
// gallon. Extracts and sugars give all their sugar; steeped grains give what a 30-minute steep
// in a bag gets out of them.
struct Potential {
    std::string_view name;  // the ingredient as a recipe line begins with it
    double pointsPerPoundGallon;
};

constexpr Potential potentials[] = {
    {"light liquid malt extract", 36},
    {"wheat liquid malt extract", 36},
    {"light dry malt extract", 44},
    {"extra light dry malt extract", 44},
    {"corn sugar", 42},  // dextrose monohydrate
    {"crystal malt", 20},
    {"chocolate malt", 15},
    {"roasted barley", 15},
    {"black patent malt", 12},
};

struct Formulas {
    // Alcohol by volume in percent from the two gravities.
    static double alcoholByVolume(double og, double fg) { return (og - fg) * 131.25; }

    // Tinseth: the share of a hop's alpha acid that ends up in the beer as bitterness, after
    // the given minutes in wort of the given specific gravity.
    static double utilization(double gravity, double minutes) {
        const double bigness = 1.65 * std::pow(0.000125, gravity - 1.0);
        const double boilTime = (1.0 - std::exp(-0.04 * minutes)) / 4.15;
        return bigness * boilTime;
    }

    // IBU (milligrams of iso-alpha acid per liter) from ounces of hops of the given alpha acid
    // percentage, diluted into the whole batch. 7490 turns ounces per US gallon into mg/l.
    static double bitterness(double ounces, double alphaPercent, double batchGallons,
                             double utilizationShare) {
        return utilizationShare * alphaPercent / 100.0 * ounces * 7490.0 / batchGallons;
    }

    // Volumes of CO2 that stay dissolved in beer that has stood at the given degrees F.
    static double residualCarbonation(double fahrenheit) {
        return 3.0378 - 0.050062 * fahrenheit + 0.00026555 * fahrenheit * fahrenheit;
    }

    // Grams of corn sugar that carbonate the bottled gallons to the target volumes of CO2.
    static double cornSugarGrams(double gallons, double targetVolumes, double fahrenheit) {
        constexpr double gramsPerGallonAndVolume = 15.195;
        return gramsPerGallonAndVolume * gallons *
               (targetVolumes - residualCarbonation(fahrenheit));
    }

    static constexpr double gramsPerOunce = 28.3495;

    static double cornSugarOunces(double gallons, double targetVolumes, double fahrenheit) {
        return cornSugarGrams(gallons, targetVolumes, fahrenheit) / gramsPerOunce;
    }

    // What a hydrometer that reads true at calibratedFahrenheit reads low by in a sample of the
    // given gravity at sampleFahrenheit: the usual fit of the density of water over temperature.
    static double hydrometerCorrection(double reading, double sampleFahrenheit,
                                       double calibratedFahrenheit) {
        const auto density = [](double f) {
            return 1.00130346 - 0.000134722124 * f + 0.00000204052596 * f * f -
                   0.00000000232820948 * f * f * f;
        };
        return reading * density(sampleFahrenheit) / density(calibratedFahrenheit) - reading;
    }

    // Pounds of ice that take the heat out of the wort in the pot, from the boil down to the
    // given degrees F. A pound of ice takes 144 BTU to melt and one more for each degree its
    // water then warms, to about 50 F on average in a stirred bath.
    static double iceToChillPounds(double wortGallons, double toFahrenheit) {
        constexpr double boilingFahrenheit = 212;
        constexpr double waterPoundsPerGallon = 8.34;
        constexpr double wortHeatPerGallon = 0.95;  // of a gallon of water's, as below
        constexpr double meltingBtuPerPound = 144;
        constexpr double meltWarmsDegrees = 50 - 32;
        const double heat = wortGallons * waterPoundsPerGallon * wortHeatPerGallon *
                            (boilingFahrenheit - toFahrenheit);
        return heat / (meltingBtuPerPound + meltWarmsDegrees);
    }

    // What a full fermenter weighs: the beer at its final gravity and the pail itself.
    static double fullFermenterPounds(double gallons, double finalGravity) {
        constexpr double waterPoundsPerGallon = 8.34;
        constexpr double pailPounds = 2.5;
        return gallons * waterPoundsPerGallon * finalGravity + pailPounds;
    }

    // The temperature of the cooled wort and the top-up water once stirred together. A gallon
    // of the concentrated wort from the pot (about 1.090) holds about 0.95 of the heat of a
    // gallon of water per degree: it is denser, but its sugar lowers its specific heat more.
    static double mixFahrenheit(double wortGallons, double wortFahrenheit, double waterGallons,
                                double waterFahrenheit) {
        constexpr double wortHeatPerGallon = 0.95;
        const double wortHeat = wortHeatPerGallon * wortGallons;
        return (wortHeat * wortFahrenheit + waterGallons * waterFahrenheit) /
               (wortHeat + waterGallons);
    }
};

// Every recipe ferments at or finishes at no more than 68 F, so the CO2 left in the beer at
// bottling is that of 68 F.
constexpr double warmestFermentationFahrenheit = 68.0;

// How far a printed figure may stand from the one worked out: gravities and bitterness are
// printed in whole units, and extract and steeping yields vary a little from brand to brand.
constexpr double gravityTolerance = 0.002;
constexpr double alcoholTolerance = 0.1;
constexpr double bitternessTolerance = 2.0;
constexpr double primingToleranceOunces = 0.25;
// Per-gallon doses are printed to a hundredth of an ounce and to the whole gram.
constexpr double perGallonToleranceOunces = 0.005;
constexpr double perGallonToleranceGrams = 0.5;

// Ordinary 12 oz beer bottles hold about 3 volumes of CO2 safely.
constexpr double bottleCeilingVolumes = 3.0;

// What the top-up meets. The 3 gallons in the pot lose 1/2 to 1 gallon to the boil and gain the
// volume of the extract (about 1/2 gallon for 6.6 lb of liquid extract), so 2 1/2 to 3 gallons of
// wort reach the fermenter, usually about 2 3/4. Water from the fridge is 36 to 40 F, usually
// 38 F.
struct TopUpCase {
    double wortGallons;
    double waterFahrenheit;
};
constexpr TopUpCase usualTopUp{2.75, 38.0};
constexpr double fewestWortGallons = 2.5;

// Fermenting beer runs warmer than the room it stands in, by 2 to 4 F for an ale of 5 gallons in a
// pail, so the room the steps name lies that much below the beer's range at each end.
constexpr double fewestDegreesAboveRoom = 2.0;
constexpr double mostDegreesAboveRoom = 4.0;

// The steps say to pitch down to a degree or two below the range the beer is kept at.
constexpr double pitchBelowRangeFahrenheit = 2.0;
constexpr double mixToleranceFahrenheit = 1.0;

// The styles of the 2021 BJCP guidelines, one for each recipe: the ranges of their vital
// statistics, and their carbonation as the guidelines word it. Gravities in points (thousandths
// above 1).
struct CarbonationBand {
    double lowVolumes;
    double highVolumes;
};

// The guidelines' words for carbonation as volumes of CO2, on the scale of the priming page
// ("about 2 is gentle, 2.5 is usual, 2.7 is lively").
constexpr CarbonationBand lowCarbonation{1.5, 2.0};
constexpr CarbonationBand mediumLowCarbonation{2.0, 2.2};
constexpr CarbonationBand mediumCarbonation{2.2, 2.4};
constexpr CarbonationBand mediumHighCarbonation{2.4, 2.6};
constexpr CarbonationBand highCarbonation{2.6, 3.0};

struct Style {
    int recipe;
    std::string_view name;  // as the recipe's first line ends
    int ogLow, ogHigh, fgLow, fgHigh;
    double abvLow, abvHigh;
    int ibuLow, ibuHigh;
    CarbonationBand carbonationFrom, carbonationTo;
};

// clang-format off
constexpr Style styles[] = {
    // 18B, "moderate to high carbonation"
    {1, "American pale ale", 45, 60, 10, 15, 4.5, 6.2, 30, 50, mediumCarbonation, highCarbonation},
    // 19A, "medium to high carbonation"
    {2, "American amber ale", 45, 60, 10, 15, 4.5, 6.2, 25, 40, mediumCarbonation, highCarbonation},
    // 13B, "medium to medium-high carbonation"
    {3, "British brown ale", 40, 52, 8, 13, 4.2, 5.4, 20, 30, mediumCarbonation, mediumHighCarbonation},
    // 15B Irish stout, "low to moderate carbonation"
    {4, "Irish dry stout", 36, 44, 7, 11, 4.0, 4.5, 25, 45, lowCarbonation, mediumCarbonation},
    // 1D, "medium-high to high carbonation"
    {5, "American wheat beer", 40, 55, 8, 13, 4.0, 5.5, 15, 30, mediumHighCarbonation, highCarbonation},
    // 1C, "highly carbonated"
    {6, "cream ale", 42, 55, 6, 12, 4.2, 5.6, 8, 20, highCarbonation, highCarbonation},
    // 20A, "moderately-low to moderately-high carbonation"
    {7, "American porter", 50, 70, 12, 18, 4.8, 6.5, 25, 50, mediumLowCarbonation, mediumHighCarbonation},
};
// clang-format on

// A recipe's gravities stay inside its style by a margin, so that a reading a little off still
// lands in it: the OG by the smallest miss the hydrometer page calls normal, the FG by one
// division of the hydrometer's scale.
constexpr int ogMarginPoints = 2;
constexpr int fgMarginPoints = 1;

// The FG follows from the OG: the dry ale yeasts of the recipes ferment 70 to 82 percent of an
// extract wort's gravity points (the more so, the more plain sugar it holds).
constexpr double fewestFermentedShare = 0.70;
constexpr double mostFermentedShare = 0.82;

// ---------------------------------------------------------------------------------------------
// Reading the recipes.

struct Fermentable {
    std::string name;
    double pounds = 0;
    double points = 0;              // per pound and gallon
    std::optional<double> minutes;  // boiled for the last minutes only; else the whole boil
};

struct Hop {
    std::string line;
    double ounces = 0;
    double alphaPercent = 0;
    double minutes = 0;  // 0: added as the heat goes off
};

struct Recipe {
    int number = 0;
    std::string header;
    std::string text;   // every line of the recipe, joined
    std::string prose;  // the same, each line trimmed and joined with one blank
    double og = 0, fg = 0, abv = 0;
    int ibu = 0, styleLowIbu = 0, styleHighIbu = 0;
    double boilGallons = 0, batchGallons = 0, bottledGallons = 0;
    std::vector<Fermentable> fermentables;
    std::vector<Hop> hops;
    double primingOunces = 0;
    double primingVolumes = 0;
    int primingLines = 0;
    double coolFahrenheit = 0;               // the wort cooled in its ice bath
    double mixFahrenheit = 0;                // after the top-up, as the steps expect it
    double pitchLow = 0, pitchHigh = 0;      // where the yeast goes in
    double fermentLow = 0, fermentHigh = 0;  // where the beer is kept
    double roomLow = 0, roomHigh = 0;        // the room it is kept in
    std::vector<std::string> problems;       // lines the reader could not make sense of
    std::vector<std::string> missingSteps;   // temperatures the steps do not give
};

std::vector<std::string> shippedLines() {
    std::ifstream file(std::filesystem::path(ZARNOBEL_SOURCE_DIR) / "data" / "recipe.lst",
                       std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Every line of the file, trimmed and joined with one blank, so that a sentence reads as one.
std::string shippedProse() {
    std::string prose;
    for (const std::string& line : shippedLines()) {
        prose += line.substr(std::min(line.find_first_not_of(' '), line.size())) + " ";
    }
    return prose;
}

// "6.6", "3", "1/2" or "1 1/2".
double quantity(const std::string& text) {
    double total = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string part = text.substr(at, end - at);
        const std::size_t slash = part.find('/');
        total += slash == std::string::npos
                     ? std::stod(part)
                     : std::stod(part.substr(0, slash)) / std::stod(part.substr(slash + 1));
        at = end + 1;
    }
    return total;
}

std::optional<double> boiledMinutes(const std::string& text) {
    static const std::regex boiled("boiled (\\d+) minutes");
    std::smatch match;
    if (std::regex_search(text, match, boiled)) {
        return std::stod(match[1]);
    }
    return std::nullopt;
}

const Potential* potentialOf(std::string_view ingredient) {
    const Potential* best = nullptr;
    for (const Potential& potential : potentials) {
        if (ingredient.starts_with(potential.name) &&
            (best == nullptr || potential.name.size() > best->name.size())) {
            best = &potential;
        }
    }
    return best;
}

void readIngredient(Recipe& recipe, const std::string& line) {
    static const std::regex weighed("  (\\d+(?:\\.\\d+)?(?: \\d+/\\d+)?|\\d+/\\d+) (lb|oz) (.+)");
    static const std::regex alpha("\\((\\d+(?:\\.\\d+)?)% alpha acid\\)");
    static const std::regex co2("\\((\\d+(?:\\.\\d+)?) volumes of CO2");
    std::smatch match;
    if (!std::regex_match(line, match, weighed)) {
        return;  // yeast, Irish moss and the like
    }
    const double amount = quantity(match[1]);
    const double pounds = match[2] == "lb" ? amount : amount / 16.0;
    const std::string what = match[3];
    if (what.find(" hop ") != std::string::npos) {
        Hop hop{.line = line, .ounces = pounds * 16.0};
        if (std::regex_search(what, match, alpha)) {
            hop.alphaPercent = std::stod(match[1]);
        } else {
            recipe.problems.push_back("hop without its alpha acid: " + line);
        }
        if (const auto minutes = boiledMinutes(what)) {
            hop.minutes = *minutes;
        } else if (what.find("as the heat goes off") == std::string::npos) {
            recipe.problems.push_back("hop without its time: " + line);
        }
        recipe.hops.push_back(hop);
    } else if (what.find("for bottling") != std::string::npos) {
        ++recipe.primingLines;
        recipe.primingOunces = pounds * 16.0;
        if (!what.starts_with("corn sugar")) {
            recipe.problems.push_back("priming with something other than corn sugar: " + line);
        }
        if (std::regex_search(what, match, co2)) {
            recipe.primingVolumes = std::stod(match[1]);
        } else {
            recipe.problems.push_back("priming without its volumes of CO2: " + line);
        }
    } else if (const Potential* potential = potentialOf(what)) {
        recipe.fermentables.push_back({.name = std::string(potential->name),
                                       .pounds = pounds,
                                       .points = potential->pointsPerPoundGallon,
                                       .minutes = boiledMinutes(what)});
    } else {
        recipe.problems.push_back("weighed ingredient of unknown yield: " + line);
    }
}

// The temperatures of the steps: the ice bath's target, the mix the top-up gives, where the
// yeast goes in and where the beer is kept.
void readTemperatures(Recipe& recipe) {
    struct Figure {
        std::string_view pattern;
        double* first;
        double* second;
    };
    const Figure figures[] = {
        {R"(ice bath to about (\d+) F)", &recipe.coolFahrenheit, nullptr},
        {R"(brings most worts to about (\d+) F)", &recipe.mixFahrenheit, nullptr},
        {R"(From (\d+) to (\d+) F, sprinkle the yeast)", &recipe.pitchLow, &recipe.pitchHigh},
        {R"(Keep the beer at (\d+) to (\d+) F)", &recipe.fermentLow, &recipe.fermentHigh},
        {R"((?:room|closet) of about (\d+) to (\d+) F)", &recipe.roomLow, &recipe.roomHigh},
    };
    for (const Figure& figure : figures) {
        std::smatch match;
        if (!std::regex_search(recipe.prose, match, std::regex(std::string(figure.pattern)))) {
            recipe.missingSteps.push_back(std::string(figure.pattern));
            continue;
        }
        *figure.first = std::stod(match[1]);
        if (figure.second != nullptr) {
            *figure.second = std::stod(match[2]);
        }
    }
}

// A recipe opens with its numbered name, the line of its figures and the line of its volumes;
// its ingredients follow "Ingredients" up to the next empty line.
std::vector<Recipe> shippedRecipes() {
    static const std::regex figures(
        "OG (1\\.\\d{3}) +FG (1\\.\\d{3}) +ABV (\\d+\\.\\d)% +IBU (\\d+) "
        "\\(the style: (\\d+) to (\\d+)\\)");
    static const std::regex volumes(
        "Boil (\\d+(?:\\.\\d+)?) gallons, top up to (\\d+(?:\\.\\d+)?) gallons, "
        "bottle about (\\d+(?:\\.\\d+)?) gallons");
    static const std::regex numbered("(\\d+)\\. .*");
    const std::vector<std::string> lines = shippedLines();
    std::vector<Recipe> recipes;
    bool inIngredients = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::smatch match;
        if (i > 0 && std::regex_match(line, match, figures)) {
            Recipe recipe;
            recipe.header = lines[i - 1];
            std::smatch number;
            if (std::regex_match(recipe.header, number, numbered)) {
                recipe.number = std::stoi(number[1]);
            }
            recipe.og = std::stod(match[1]);
            recipe.fg = std::stod(match[2]);
            recipe.abv = std::stod(match[3]);
            recipe.ibu = std::stoi(match[4]);
            recipe.styleLowIbu = std::stoi(match[5]);
            recipe.styleHighIbu = std::stoi(match[6]);
            recipes.push_back(recipe);
            inIngredients = false;
            continue;
        }
        if (recipes.empty()) {
            continue;
        }
        Recipe& recipe = recipes.back();
        recipe.text += line + "\n";
        recipe.prose += line.substr(std::min(line.find_first_not_of(' '), line.size())) + " ";
        if (std::regex_match(line, match, volumes)) {
            recipe.boilGallons = std::stod(match[1]);
            recipe.batchGallons = std::stod(match[2]);
            recipe.bottledGallons = std::stod(match[3]);
        } else if (line == "Ingredients") {
            inIngredients = true;
        } else if (line.empty()) {
            inIngredients = false;
        } else if (inIngredients) {
            readIngredient(recipe, line);
        }
    }
    for (Recipe& recipe : recipes) {
        readTemperatures(recipe);
    }
    return recipes;
}

// The recipe index: "  1. Name ..... style ..... OG 1.052  IBU 34".
struct IndexEntry {
    double og;
    int ibu;
};

std::map<int, IndexEntry> recipeIndex() {
    static const std::regex entry("  (\\d+)\\. .* OG (1\\.\\d{3})  IBU (\\d+)");
    std::map<int, IndexEntry> index;
    for (const std::string& line : shippedLines()) {
        std::smatch match;
        if (std::regex_match(line, match, entry)) {
            index[std::stoi(match[1])] = {std::stod(match[2]), std::stoi(match[3])};
        }
    }
    return index;
}

// ---------------------------------------------------------------------------------------------
// Working the figures out.

double boilLength(const Recipe& recipe) {
    double longest = 0;
    for (const Hop& hop : recipe.hops) {
        longest = std::max(longest, hop.minutes);
    }
    return longest;
}

double gravityIn(const Recipe& recipe, double gallons) {
    double points = 0;
    for (const Fermentable& fermentable : recipe.fermentables) {
        points += fermentable.pounds * fermentable.points;
    }
    return 1.0 + points / gallons / 1000.0;
}

double originalGravity(const Recipe& recipe) {
    return gravityIn(recipe, recipe.batchGallons);
}

// The gravity of the concentrated wort in the pot while a hop boils, over its minutes: sugars
// added late count for the share of those minutes that they were in.
double boilGravityFor(const Recipe& recipe, double hopMinutes) {
    const double boil = boilLength(recipe);
    double points = 0;
    for (const Fermentable& fermentable : recipe.fermentables) {
        const double in = std::min(fermentable.minutes.value_or(boil), hopMinutes);
        points += fermentable.pounds * fermentable.points * in / hopMinutes;
    }
    return 1.0 + points / recipe.boilGallons / 1000.0;
}

double bitterness(const Recipe& recipe) {
    double ibu = 0;
    for (const Hop& hop : recipe.hops) {
        if (hop.minutes > 0) {
            const double share =
                Formulas::utilization(boilGravityFor(recipe, hop.minutes), hop.minutes);
            ibu += Formulas::bitterness(hop.ounces, hop.alphaPercent, recipe.batchGallons, share);
        }
    }
    return ibu;
}

// Every "0.88 oz (25 g) ... for each gallon" of a recipe: a dose per gallon bottled.
struct PerGallonDose {
    double ounces;
    double grams;
};

std::vector<PerGallonDose> perGallonDoses(const Recipe& recipe) {
    static const std::regex dose(
        R"((\d+\.\d\d) oz \((\d+) g\) (?:of corn sugar )?for each gallon)");
    std::vector<PerGallonDose> doses;
    for (auto it = std::sregex_iterator(recipe.prose.begin(), recipe.prose.end(), dose);
         it != std::sregex_iterator(); ++it) {
        doses.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    }
    return doses;
}

// Every "4 1/4 oz [corn sugar, ]for [bottling ]4 3/4 gallons" of a recipe: a whole-batch dose and
// the gallons it is for.
struct BatchDose {
    double ounces;
    double gallons;
};

std::vector<BatchDose> batchDoses(const Recipe& recipe) {
    static const std::regex dose(
        R"(((?:\d+ )?\d+(?:/\d+)?) oz (?:corn sugar, )?for (?:bottling )?((?:\d+ )?\d+(?:/\d+)?) gallons)");
    std::vector<BatchDose> doses;
    for (auto it = std::sregex_iterator(recipe.prose.begin(), recipe.prose.end(), dose);
         it != std::sregex_iterator(); ++it) {
        doses.push_back({quantity((*it)[1]), quantity((*it)[2])});
    }
    return doses;
}

// The gallons of water the kit asks to chill for the top-up: "... and 2 1/2 chilled".
std::optional<double> chilledTopUpGallons() {
    static const std::regex chilled(R"(((?:\d+ )?\d+(?:/\d+)?) chilled)");
    for (const std::string& line : shippedLines()) {
        std::smatch match;
        if (std::regex_search(line, match, chilled)) {
            return quantity(match[1]);
        }
    }
    return std::nullopt;
}

std::string gravityText(double gravity) {
    char text[8];
    std::snprintf(text, sizeof text, "%.3f", gravity);
    return text;
}

// ---------------------------------------------------------------------------------------------

// Tinseth's published utilization table, a few of its cells.
TEST(RecipeArithmetic, UtilizationMatchesTinsethsTable) {
    struct Cell {
        double gravity;
        double minutes;
        double utilization;
    };
    for (const Cell& cell : {Cell{1.030, 60, 0.276}, Cell{1.050, 60, 0.231}, Cell{1.080, 60, 0.176},
                             Cell{1.050, 15, 0.114}}) {
        SCOPED_TRACE(testing::Message() << cell.gravity << " for " << cell.minutes << " minutes");
        EXPECT_NEAR(Formulas::utilization(cell.gravity, cell.minutes), cell.utilization, 0.0015);
    }
}

TEST(RecipeArithmetic, EveryRecipesFiguresFollowFromItsIngredients) {
    const std::vector<Recipe> recipes = shippedRecipes();
    const std::map<int, IndexEntry> index = recipeIndex();
    ASSERT_EQ(recipes.size(), 7u) << "the recipe index lists seven beers";
    ASSERT_EQ(index.size(), recipes.size()) << "one index line per recipe";
    for (const Recipe& recipe : recipes) {
        SCOPED_TRACE(recipe.header);
        for (const std::string& problem : recipe.problems) {
            ADD_FAILURE() << problem;
        }
        ASSERT_GT(recipe.boilGallons, 0) << "no line of boil, batch and bottled volumes";
        ASSERT_FALSE(recipe.fermentables.empty());
        ASSERT_FALSE(recipe.hops.empty());
        ASSERT_EQ(recipe.primingLines, 1);

        EXPECT_NEAR(originalGravity(recipe), recipe.og, gravityTolerance);
        EXPECT_NEAR(Formulas::alcoholByVolume(recipe.og, recipe.fg), recipe.abv, alcoholTolerance);
        EXPECT_NEAR(bitterness(recipe), recipe.ibu, bitternessTolerance);
        EXPECT_GE(recipe.ibu, recipe.styleLowIbu);
        EXPECT_LE(recipe.ibu, recipe.styleHighIbu);
        EXPECT_NEAR(Formulas::cornSugarOunces(recipe.bottledGallons, recipe.primingVolumes,
                                              warmestFermentationFahrenheit),
                    recipe.primingOunces, primingToleranceOunces);

        // The steps quote the same gravities as the figures line, and the index the same OG and
        // IBU.
        EXPECT_NE(recipe.text.find("about " + gravityText(recipe.og)), std::string::npos);
        EXPECT_NE(recipe.text.find("about " + gravityText(recipe.fg)), std::string::npos);
        ASSERT_TRUE(index.contains(recipe.number)) << "recipe " << recipe.number;
        EXPECT_DOUBLE_EQ(index.at(recipe.number).og, recipe.og);
        EXPECT_EQ(index.at(recipe.number).ibu, recipe.ibu);
    }
}

// Each recipe is brewed to its style, with room to spare for the gravities, and primes to the
// carbonation the style asks for.
TEST(RecipeArithmetic, EveryRecipeSitsInsideItsStyle) {
    const std::vector<Recipe> recipes = shippedRecipes();
    ASSERT_EQ(recipes.size(), std::size(styles));
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        const auto recipe = std::find_if(
            recipes.begin(), recipes.end(),
            [&style](const Recipe& shipped) { return shipped.number == style.recipe; });
        ASSERT_NE(recipe, recipes.end()) << "no recipe " << style.recipe;
        EXPECT_TRUE(recipe->header.ends_with(style.name)) << recipe->header;
        const auto points = [](double gravity) {
            return static_cast<int>(std::lround((gravity - 1.0) * 1000.0));
        };
        EXPECT_GE(points(recipe->og), style.ogLow + ogMarginPoints);
        EXPECT_LE(points(recipe->og), style.ogHigh - ogMarginPoints);
        EXPECT_GE(points(recipe->fg), style.fgLow + fgMarginPoints);
        EXPECT_LE(points(recipe->fg), style.fgHigh - fgMarginPoints);
        const double fermented = (recipe->og - recipe->fg) / (recipe->og - 1.0);
        EXPECT_GE(fermented, fewestFermentedShare);
        EXPECT_LE(fermented, mostFermentedShare);
        EXPECT_GE(recipe->abv, style.abvLow);
        EXPECT_LE(recipe->abv, style.abvHigh);
        EXPECT_EQ(recipe->styleLowIbu, style.ibuLow) << "the style's range as the recipe prints it";
        EXPECT_EQ(recipe->styleHighIbu, style.ibuHigh)
            << "the style's range as the recipe prints it";
        EXPECT_GE(recipe->primingVolumes, style.carbonationFrom.lowVolumes);
        EXPECT_LE(recipe->primingVolumes, style.carbonationTo.highVolumes);
    }
}

// The brewer reads the beer's gallons on bottling day and weighs the sugar by the gallon, so each
// recipe gives the dose per gallon bottled, in the ingredients and again in the bottling step, with
// the whole-batch figure beside it each time.
TEST(RecipeArithmetic, PrimingSugarIsGivenPerGallonAndForTheBatch) {
    for (const Recipe& recipe : shippedRecipes()) {
        SCOPED_TRACE(recipe.header);
        const double ounces =
            Formulas::cornSugarOunces(1.0, recipe.primingVolumes, warmestFermentationFahrenheit);
        const double grams =
            Formulas::cornSugarGrams(1.0, recipe.primingVolumes, warmestFermentationFahrenheit);
        const std::vector<PerGallonDose> perGallon = perGallonDoses(recipe);
        EXPECT_GE(perGallon.size(), 2u) << "the ingredients and the bottling step";
        for (const PerGallonDose& dose : perGallon) {
            EXPECT_NEAR(dose.ounces, ounces, perGallonToleranceOunces);
            EXPECT_NEAR(dose.grams, grams, perGallonToleranceGrams);
        }
        const std::vector<BatchDose> batch = batchDoses(recipe);
        EXPECT_GE(batch.size(), 2u) << "the ingredients and the bottling step";
        for (const BatchDose& dose : batch) {
            EXPECT_DOUBLE_EQ(dose.ounces, recipe.primingOunces);
            EXPECT_DOUBLE_EQ(dose.gallons, recipe.bottledGallons);
        }
        EXPECT_LE(recipe.primingVolumes, bottleCeilingVolumes);
    }
}

// The chilled top-up water brings the cooled wort to where the steps expect it: the usual mix is
// the temperature the steps print and lies where they say to pitch, and that pitching range goes
// at most a degree or two below the range the beer is kept at, never above it. The kit chills
// enough water for the smallest wort.
TEST(RecipeArithmetic, TheTopUpLandsWhereTheStepsSayToPitch) {
    const std::optional<double> chilled = chilledTopUpGallons();
    ASSERT_TRUE(chilled.has_value()) << "the kit says how much water to chill";
    for (const Recipe& recipe : shippedRecipes()) {
        SCOPED_TRACE(recipe.header);
        for (const std::string& missing : recipe.missingSteps) {
            ADD_FAILURE() << "no step says " << missing;
        }
        const double usual = Formulas::mixFahrenheit(usualTopUp.wortGallons, recipe.coolFahrenheit,
                                                     recipe.batchGallons - usualTopUp.wortGallons,
                                                     usualTopUp.waterFahrenheit);
        EXPECT_NEAR(usual, recipe.mixFahrenheit, mixToleranceFahrenheit);
        EXPECT_GE(usual, recipe.pitchLow);
        EXPECT_LE(usual, recipe.pitchHigh);
        EXPECT_GE(recipe.pitchLow, recipe.fermentLow - pitchBelowRangeFahrenheit);
        EXPECT_LE(recipe.pitchHigh, recipe.fermentHigh);
        EXPECT_GE(*chilled, recipe.batchGallons - fewestWortGallons);
    }
}

// Each recipe names the room to keep the fermenter in, cool enough that the beer's own warmth
// keeps it inside its range and not so cool that the beer falls below it.
TEST(RecipeArithmetic, TheRoomKeepsTheBeerInItsRange) {
    for (const Recipe& recipe : shippedRecipes()) {
        SCOPED_TRACE(recipe.header);
        for (const std::string& missing : recipe.missingSteps) {
            ADD_FAILURE() << "no step says " << missing;
        }
        for (const auto& [room, beer] : {std::pair{recipe.roomLow, recipe.fermentLow},
                                         std::pair{recipe.roomHigh, recipe.fermentHigh}}) {
            SCOPED_TRACE(testing::Message() << "a room at " << room << " F, beer at " << beer);
            EXPECT_GE(beer - room, fewestDegreesAboveRoom);
            EXPECT_LE(beer - room, mostDegreesAboveRoom);
        }
    }
}

// The kit's ice chills a whole pot of wort, all the boil's gallons, to the coolest ice bath a
// recipe asks for; and each recipe's bottling steps get help to lift the full fermenter, whose
// weight they give.
TEST(RecipeArithmetic, TheKitAndTheStepsWeighWhatTheBrewerHandles) {
    std::smatch match;
    const std::string prose = shippedProse();
    ASSERT_TRUE(std::regex_search(prose, match, std::regex(R"((\d+) lb of ice for the ice bath)")))
        << "the kit says how much ice to buy";
    const double icePounds = std::stod(match[1]);
    constexpr double weightTolerancePounds = 3.0;
    for (const Recipe& recipe : shippedRecipes()) {
        SCOPED_TRACE(recipe.header);
        EXPECT_GE(icePounds, Formulas::iceToChillPounds(recipe.boilGallons, recipe.coolFahrenheit));
        ASSERT_TRUE(std::regex_search(
            recipe.prose, match,
            std::regex(R"(get help to lift the full fermenter \(about (\d+) lb\))")));
        EXPECT_NEAR(std::stod(match[1]),
                    Formulas::fullFermenterPounds(recipe.batchGallons, recipe.fg),
                    weightTolerancePounds);
    }
}

// The pages before the recipes work examples of their own: the pale ale's OG with half a gallon
// too little or too much water, the alcohol of a beer from its two gravities, the hop weight for
// another alpha acid, a hydrometer's temperature correction, and enough bottles and caps.
TEST(RecipeArithmetic, TheGuidePagesWorkTheirExamplesRight) {
    const std::string prose = shippedProse();
    const std::vector<Recipe> recipes = shippedRecipes();
    ASSERT_FALSE(recipes.empty());
    std::smatch match;

    ASSERT_TRUE(std::regex_search(
        prose, match,
        std::regex(R"(Half a gallon too little or too much turns the pale ale's (1\.\d{3}) into )"
                   R"(about (1\.\d{3}) or (1\.\d{3}))")));
    const Recipe& paleAle = recipes.front();
    EXPECT_DOUBLE_EQ(std::stod(match[1]), paleAle.og);
    EXPECT_EQ(match[2].str(), gravityText(gravityIn(paleAle, paleAle.batchGallons - 0.5)));
    EXPECT_EQ(match[3].str(), gravityText(gravityIn(paleAle, paleAle.batchGallons + 0.5)));

    ASSERT_TRUE(std::regex_search(
        prose, match,
        std::regex(R"(from (1\.\d{3}) down to (1\.\d{3}) holds about (\d+\.\d) percent)")));
    EXPECT_NEAR(Formulas::alcoholByVolume(std::stod(match[1]), std::stod(match[2])),
                std::stod(match[3]), alcoholTolerance);

    ASSERT_TRUE(std::regex_search(
        prose, match,
        std::regex(R"((\d+) oz at (\d+(?:\.\d+)?)% does the work of ((?:\d+ )?\d+(?:/\d+)?) oz )"
                   R"(at (\d+(?:\.\d+)?)%)")));
    constexpr double hopWeightToleranceOunces = 1.0 / 8.0;  // printed to the quarter ounce
    EXPECT_NEAR(std::stod(match[1]) * std::stod(match[2]) / std::stod(match[4]), quantity(match[3]),
                hopWeightToleranceOunces);

    ASSERT_TRUE(std::regex_search(
        prose, match,
        std::regex(R"(For a (\d+) F hydrometer, add (0\.\d{3}) to a reading taken at (\d+) F and )"
                   R"((0\.\d{3}) to one taken at (\d+) F)")));
    for (const auto& [added, sampled] : {std::pair{2, 3}, std::pair{4, 5}}) {
        SCOPED_TRACE(testing::Message() << "at " << match[sampled] << " F");
        for (const Recipe& recipe : recipes) {
            for (const double reading : {recipe.og, recipe.fg}) {
                constexpr double printedToleranceGravity = 0.0005;
                EXPECT_NEAR(Formulas::hydrometerCorrection(reading, std::stod(match[sampled]),
                                                           std::stod(match[1])),
                            std::stod(match[added]), printedToleranceGravity);
            }
        }
    }

    ASSERT_TRUE(std::regex_search(
        prose, match, std::regex(R"(About (\d+) brown 12 oz beer bottles.*?(\d+) new caps)")));
    constexpr double fluidOuncesPerGallon = 128;
    for (const Recipe& recipe : recipes) {
        EXPECT_GE(std::stod(match[1]), std::ceil(recipe.bottledGallons * fluidOuncesPerGallon / 12))
            << recipe.header;
    }
    EXPECT_GE(std::stod(match[2]), std::stod(match[1])) << "a cap for every bottle";
}

}  // namespace
}  // namespace zarnobel
