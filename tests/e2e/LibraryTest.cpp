// The reference library through the real program: from the main menu into each section, page by
// page back to the main menu, rejected keys at the sub-menus, and the border on the beer styles
// pages.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "TerminalHarness.h"

namespace zarnobel::e2e {
namespace {

using namespace std::chrono_literals;

// A cell run that identifies a screen. An empty text asks for a non-blank cell at the column.
struct Shows {
    int row;
    int column;
    std::string_view text;
    int foreground;
};

using Screen = std::vector<Shows>;

bool shows(const TerminalHarness& harness, const Shows& expected) {
    if (expected.text.empty()) {
        const ScreenCell cell = harness.cell(expected.row, expected.column);
        return cell.character != U' ' && cell.foreground.cga == expected.foreground;
    }
    const std::string found =
        harness.textAt(expected.row, expected.column, static_cast<int>(expected.text.size()));
    if (found != expected.text) {
        return false;
    }
    for (std::size_t i = 0; i < expected.text.size(); ++i) {
        const int column = expected.column + static_cast<int>(i);
        if (harness.cell(expected.row, column).foreground.cga != expected.foreground) {
            return false;
        }
    }
    return true;
}

bool showsAll(const TerminalHarness& harness, const Screen& screen) {
    for (const Shows& expected : screen) {
        if (!shows(harness, expected)) {
            return false;
        }
    }
    return true;
}

bool waitForScreen(TerminalHarness& harness, const Screen& screen, std::string_view name) {
    return harness.waitFor([&] { return showsAll(harness, screen); }, defaultTimeout, name);
}

const Screen titleScreen = {{2, 19, "Zarnobel By: ", 9}, {2, 32, "Tobiwick", 7}};
const Screen mainMenu = {{5, 36, "Main Menu", 13}, {16, 35, "Choose One:", 14}};
const Shows anyKeyPrompt{23, 26, "Press any old key to continue:", 15};
const Shows subMenuPrompt{17, 1, "Choose one:", 15};

const Screen suppliesMenu = {{2, 24, "Reviewing the necessary supplies!", 9},
                             {8, 1, "1) Malts and Malt Extracts", 7},
                             {14, 1, "7) Finings (isinglass, Irish moss, etc.)", 7},
                             subMenuPrompt};
const Screen equipmentMenu = {{2, 24, "Reviewing the necessary equipment!", 9},
                              {8, 1, "1) Sanitizers and Brushes", 7},
                              {12, 1, "5) Misc. Equipment", 7},
                              subMenuPrompt};

constexpr std::string_view hopsTitle = "Hops: pellets, plugs and leaves";
constexpr std::string_view airLocksTitle = "Air Locks, Cappers, Hoses and Hydrometers";
constexpr std::string_view sourcesTitle = "Sources for Supplies and Equipment!";

const std::vector<Screen> hopsPages = {
    {{1, 25, hopsTitle, 7}, {14, 1, "Cascade: ", 15}, {14, 10, "", 7}, anyKeyPrompt},
    {{1, 25, hopsTitle, 7}, {4, 1, "Cluster: ", 15}, {4, 10, "", 7}, anyKeyPrompt},
    {{1, 25, hopsTitle, 7}, {4, 1, "Pride of Ringwood: ", 15}, {4, 20, "", 7}, anyKeyPrompt},
};
const std::vector<Screen> airLocksPages = {
    {{1, 20, airLocksTitle, 7}, {3, 1, "Air Locks", 15}, {17, 1, "Hoses", 15}, anyKeyPrompt},
    {{1, 20, airLocksTitle, 7}, {3, 1, "Hydrometers", 15}, anyKeyPrompt},
};
const std::vector<Screen> beerStylesPages = {
    {{1, 35, "Beer Styles", 15}, {9, 1, "Ales", 15}, {14, 1, "Lagers", 15}, anyKeyPrompt},
    {{1, 35, "Beer Styles", 15}, {3, 1, "Steam Beers", 15}, {9, 1, "Stouts", 15}, anyKeyPrompt},
};
const std::vector<Screen> supplySourcesPages = {
    {{2, 24, sourcesTitle, 9}, {5, 1, "", 7}, anyKeyPrompt},
    {{2, 24, sourcesTitle, 9}, {6, 1, "-", 7}, {6, 27, "-", 7}, {6, 59, "-", 7}, anyKeyPrompt},
};

// Starts the program and passes the title screen.
void openMainMenu(TerminalHarness& harness, const LaunchOptions& options = {}) {
    harness.start(options);
    ASSERT_TRUE(waitForScreen(harness, titleScreen, "the title screen"));
    harness.send("x");
    ASSERT_TRUE(waitForScreen(harness, mainMenu, "the main menu"));
}

// A section from the main menu: its keys, the sub-menu between (if any), and its pages.
struct Road {
    std::string_view name;
    std::string_view menuKey;
    const Screen* subMenu;
    std::string_view choiceKey;
    const std::vector<Screen>* pages;

    friend void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }
};

const std::vector<Road> roads = {
    {"supplies, hops", "1", &suppliesMenu, "2", &hopsPages},
    {"equipment, air locks", "2", &equipmentMenu, "3", &airLocksPages},
    {"beer styles", "4", nullptr, "", &beerStylesPages},
    {"supply sources", "5", nullptr, "", &supplySourcesPages},
};

// Each case's own name for the test list: letters and digits only.
template <typename Case>
std::string caseNameOf(const testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char character : info.param.name) {
        if (std::isalnum(static_cast<unsigned char>(character)) != 0) {
            name += character;
        }
    }
    return name;
}

class Section : public testing::TestWithParam<Road> {};

TEST_P(Section, PagesThroughToTheMainMenu) {
    const Road& road = GetParam();
    TerminalHarness harness;
    ASSERT_NO_FATAL_FAILURE(openMainMenu(harness));
    harness.send(road.menuKey);
    if (road.subMenu != nullptr) {
        ASSERT_TRUE(waitForScreen(harness, *road.subMenu, "the sub-menu"));
        harness.send(road.choiceKey);
    }
    int number = 1;
    for (const Screen& page : *road.pages) {
        ASSERT_TRUE(waitForScreen(harness, page, "page " + std::to_string(number++)));
        harness.send(" ");
    }
    ASSERT_TRUE(waitForScreen(harness, mainMenu, "the main menu again"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Library, Section, testing::ValuesIn(roads), caseNameOf<Road>);

// Every cell as the terminal shows it, to compare a screen before and after a key.
std::string snapshot(const TerminalHarness& harness) {
    std::string cells;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const ScreenCell cell = harness.cell(row, column);
            cells += std::to_string(static_cast<unsigned>(cell.character)) + "/" +
                     std::to_string(cell.foreground.cga) + "/" +
                     std::to_string(cell.background.cga) + (cell.blink ? "b " : " ");
        }
        cells += '\n';
    }
    return cells;
}

// Long enough for the program to read a key, answer it with errorTune and draw the prompt again
// (about 364 ms). A key taken as a choice instead is caught by the choice that follows the keys.
constexpr auto settle = 600ms;

struct Rejection {
    std::string_view name;
    std::string_view menuKey;
    const Screen* subMenu;
    std::vector<std::string_view> rejectedKeys;
    std::string_view choiceKey;
    const Screen* firstPage;

    friend void PrintTo(const Rejection& rejection, std::ostream* out) { *out << rejection.name; }
};

const std::vector<Rejection> rejections = {
    {"supplies", "1", &suppliesMenu, {"8", "9", "0", "x", "\x1b[A"}, "2", &hopsPages[0]},
    {"equipment", "2", &equipmentMenu, {"6", "9", "0", "x", "\x1b[A"}, "3", &airLocksPages[0]},
};

class SubMenu : public testing::TestWithParam<Rejection> {};

TEST_P(SubMenu, IgnoresRejectedKeys) {
    const Rejection& rejection = GetParam();
    TerminalHarness harness;
    ASSERT_NO_FATAL_FAILURE(openMainMenu(harness));
    harness.send(rejection.menuKey);
    ASSERT_TRUE(waitForScreen(harness, *rejection.subMenu, "the sub-menu"));
    harness.readFor(settle);
    const std::string before = snapshot(harness);
    for (const std::string_view key : rejection.rejectedKeys) {
        harness.send(key);
        harness.readFor(settle);
        EXPECT_EQ(snapshot(harness), before) << "after key " << testing::PrintToString(key);
    }
    // Had any of them been taken, this key would not open the first page of its topic.
    harness.send(rejection.choiceKey);
    EXPECT_TRUE(waitForScreen(harness, *rejection.firstPage, "the chosen topic"));
}

INSTANTIATE_TEST_SUITE_P(Library, SubMenu, testing::ValuesIn(rejections), caseNameOf<Rejection>);

// With room for it, the program frames its grid in the border colour.
LaunchOptions framedTerminal() {
    LaunchOptions options;
    options.size = {82, 27};
    options.gridOrigin = {2, 2};
    return options;
}

bool borderIs(const TerminalHarness& harness, int color) {
    return harness.cell(0, 0).background.cga == color &&
           harness.cell(26, 81).background.cga == color;
}

TEST(Library, BeerStylesPagesPutTheBorderBack) {
    TerminalHarness harness;
    ASSERT_NO_FATAL_FAILURE(openMainMenu(harness, framedTerminal()));
    ASSERT_TRUE(harness.waitFor([&] { return borderIs(harness, 9); }, defaultTimeout,
                                "the main menu's border 9"));
    harness.send("4");
    int number = 1;
    for (const Screen& page : beerStylesPages) {
        const std::string name = "beer styles page " + std::to_string(number++) + " with border 0";
        ASSERT_TRUE(harness.waitFor([&] { return showsAll(harness, page) && borderIs(harness, 0); },
                                    defaultTimeout, name));
        harness.send(" ");
    }
    ASSERT_TRUE(harness.waitFor([&] { return showsAll(harness, mainMenu) && borderIs(harness, 9); },
                                defaultTimeout, "the main menu with border 9"));
}

}  // namespace
}  // namespace zarnobel::e2e
