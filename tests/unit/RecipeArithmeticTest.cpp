// The shipped recipes keep their own arithmetic: each recipe's printed original gravity, alcohol,
// bitterness and priming sugar follow from its ingredients, so a changed recipe cannot drift from
// its figures, and the recipe index agrees with the recipes.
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

    // Ounces of corn sugar that carbonate the bottled gallons to the target volumes of CO2.
    static double cornSugarOunces(double gallons, double targetVolumes, double fahrenheit) {
        constexpr double gramsPerGallonAndVolume = 15.195;
        constexpr double gramsPerOunce = 28.3495;
        return gramsPerGallonAndVolume * gallons *
               (targetVolumes - residualCarbonation(fahrenheit)) / gramsPerOunce;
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
    std::string text;  // every line of the recipe, joined
    double og = 0, fg = 0, abv = 0;
    int ibu = 0, styleLowIbu = 0, styleHighIbu = 0;
    double boilGallons = 0, batchGallons = 0, bottledGallons = 0;
    std::vector<Fermentable> fermentables;
    std::vector<Hop> hops;
    double primingOunces = 0;
    double primingVolumes = 0;
    int primingLines = 0;
    std::vector<std::string> problems;  // lines the reader could not make sense of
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

double originalGravity(const Recipe& recipe) {
    double points = 0;
    for (const Fermentable& fermentable : recipe.fermentables) {
        points += fermentable.pounds * fermentable.points;
    }
    return 1.0 + points / recipe.batchGallons / 1000.0;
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

}  // namespace
}  // namespace zarnobel
