// Every reference page and both sub-menus drawn on a fresh screen and held against the layout
// their tables give: title blocks, banners, headings, underlines, runs of body lines, labels and
// address blocks, and blanks everywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TestSession.h"
#include "console/Keyboard.h"
#include "console/TextScreen.h"
#include "library/PageRenderer.h"
#include "library/ReferenceTopics.h"
#include "shell/Prompts.h"
#include "sound/TunePlayer.h"

namespace zarnobel::library {
namespace {

// ---------------------------------------------------------------------------------------------
// What a page must show, one entry per line of its table.

enum class Mark {
    title,      // row 1: text at a column; row 2: dashes at that column; both in one colour
    banner,     // rows 1 to 3: the banner frame, strips and its title at column 24 in 9 on 0
    heading,    // a text at column 1 in 15 on 0
    underline,  // dashes at column 1 in 14 on 0
    body,       // a run of body lines in 7 on 0, one row each
    label,      // the label at column 1 in 15 on 0, its text right after it in 7 on 0
    placed,     // a text of a given length at a column in 7 on 0
    dashes,     // dashes at a column in 7 on 0
    telephone,  // 1-ddd-ddd-dddd at a column in 7 on 0
    item,       // a sub-menu item at column 1 in 7 on 0
    prompt,     // a prompt text at a column in 15 on 0
};

// One flat record serves all marks: the mark decides which fields ScreenCheck::check reads, and
// the rest keep their defaults. The small functions below fill in the fields their mark needs, so
// table rows are written with those and not with braces.
struct Expect {
    Mark mark = Mark::body;
    // Rows and columns count from 1, as TextScreen::cell takes them. A title ignores this field,
    // since its check names rows 1 and 2 itself; a banner uses it for its title text alone.
    int row = 0;
    int column = 1;
    std::string_view text{};  // title, heading, label, banner title
    int length = 0;           // dashes, label text, placed text, longest body line
    int foreground = 7;       // title block
    int lastRow = 0;          // body
    int lines = 0;            // body
    unsigned eighties = 0;    // body: bit n - 1 set for each line n of exactly 80 characters
};

// The number of dashes is stated apart from the text and not derived from it, so the underline is
// checked against the table by itself. The foreground applies to text and dashes alike.
constexpr Expect title(int column, std::string_view text, int dashes, int foreground = 7) {
    return {.mark = Mark::title,
            .row = 1,
            .column = column,
            .text = text,
            .length = dashes,
            .foreground = foreground};
}
constexpr Expect banner(std::string_view text) {
    return {.mark = Mark::banner, .row = 2, .column = 24, .text = text};
}
constexpr Expect heading(int row, std::string_view text) {
    return {.mark = Mark::heading, .row = row, .text = text};
}
constexpr Expect underline(int row, int dashes) {
    return {.mark = Mark::underline, .row = row, .length = dashes};
}
// Takes the run's extent twice, as rows and as a number of lines, so that bodyRun can catch a slip
// in the table. The longest line is the last non-blank column reached by any row of the run.
constexpr Expect body(int firstRow, int lastRow, int lines, int longest,
                      std::initializer_list<int> eightyCharacterLines = {}) {
    unsigned eighties = 0;
    for (const int line : eightyCharacterLines) {
        // Lines count from 1 within the run, so {10} sets bit 9 and {1, 2} gives 3. A line number
        // of 0 would shift by a negative amount, which is undefined; a run fits on 25 rows, well
        // within the bits of an unsigned.
        eighties |= 1u << (line - 1);
    }
    return {.mark = Mark::body,
            .row = firstRow,
            .length = longest,
            .lastRow = lastRow,
            .lines = lines,
            .eighties = eighties};
}
// The length counts what follows the label, not the label itself. "Cascade: " is 9 characters with
// its blank, so its text of 69 runs from column 10 to column 78.
constexpr Expect label(int row, std::string_view text, int textLength) {
    return {.mark = Mark::label, .row = row, .text = text, .length = textLength};
}
// States where a text begins and ends but not its wording; freeText checks the two ends.
constexpr Expect placed(int row, int column, int length) {
    return {.mark = Mark::placed, .row = row, .column = column, .length = length};
}
// Differs from underline in colour as well as in place: these dashes are in 7, those under a
// heading in 14.
constexpr Expect dashesAt(int row, int column, int dashes) {
    return {.mark = Mark::dashes, .row = row, .column = column, .length = dashes};
}
constexpr Expect item(int row, std::string_view text) {
    return {.mark = Mark::item, .row = row, .text = text};
}
constexpr Expect prompt(int row, int column, std::string_view text) {
    return {.mark = Mark::prompt, .row = row, .column = column, .text = text};
}
// The length is that of the form itself: 1 + 1 + 3 + 1 + 3 + 1 + 4 = 14 characters.
constexpr Expect telephone(int row, int column) {
    return {.mark = Mark::telephone, .row = row, .column = column, .length = 14};
}

// Where a page comes from: a sub-menu choice, or a topic on the main menu, and its page number.
struct Source {
    // Null means that the page hangs on a topic directly; topicOf then returns the topic field and
    // does not read the choice.
    const SubMenu* menu = nullptr;
    // The number typed at the sub-menu, counted from 1; topicOf subtracts 1 to index the topics.
    int choice = 0;
    const Topic* topic = nullptr;
    int page = 1;
};

// Takes the menu's address and reads nothing from it, so the table can be built during static
// initialisation whether or not the menu object is ready by then. The three functions after it
// work alike.
Source supplies(int choice, int page) {
    return {.menu = &SuppliesMenu, .choice = choice, .page = page};
}
Source equipment(int choice, int page) {
    return {.menu = &EquipmentMenu, .choice = choice, .page = page};
}
Source beerStyles(int page) {
    return {.topic = &BeerStylesTopic, .page = page};
}
Source supplySources(int page) {
    return {.topic = &SupplySourcesTopic, .page = page};
}

// The page colours, and the border in force once the page is drawn: the page's own where it gives
// one, 0 after a banner, else the border it met.
struct PageColorsExpect {
    int foreground;
    // Tells whether the clear already used the page's colours. The test reads it off a cell that
    // no text reaches: with a page foreground of 7 that cell holds 7 when the colours came first
    // and the probe's 12 when the clear did.
    bool setBeforeClear;
    // Empty means that the page must leave the border as it met it; 0 means that it must be black
    // afterwards.
    std::optional<int> border;
};

constexpr PageColorsExpect colorsThenClear{7, true, std::nullopt};
// Both malts pages use this order, the one in the table where unwritten cells keep the foreground
// from before the page.
constexpr PageColorsExpect clearThenColors{7, false, std::nullopt};
constexpr PageColorsExpect brightWithBorder{15, true, 0};
constexpr PageColorsExpect blackWithBorder{0, true, 0};
// The same foreground and order as colorsThenClear; the difference is the border, which the banner
// sets to 0.
constexpr PageColorsExpect colorsThenClearThenBanner{7, true, 0};

struct PageExpect {
    std::string_view name;
    Source source;
    PageColorsExpect colors;
    // Must account for the whole page: a non-blank cell that no mark covers fails the test in
    // rest(), so a text added to a page needs a mark here too.
    std::vector<Expect> marks;
};

// Shared by the pages of one topic and, for the sub-menu topics, by the table of choices further
// down, so a changed title is corrected in one place.
constexpr std::string_view maltsTitle = "Malts and Malt Extracts!";
constexpr std::string_view hopsTitle = "Hops: pellets, plugs and leaves";
constexpr std::string_view sugarTitle = "Sugar: Corn, Cane and Milk";
constexpr std::string_view additivesTitle = "Misc. Additives (ex: Water Salts, Yeast Food)";
constexpr std::string_view airLocksTitle = "Air Locks, Cappers, Hoses and Hydrometers";
constexpr std::string_view miscTitle = "Misc. Equipment";
constexpr std::string_view sourcesTitle = "Sources for Supplies and Equipment!";

// To read a row: body(5, 18, 14, 80, {10}) in "malts 2/2" means 14 lines on rows 5 to 18, the
// tenth of them, on row 14, filling the row to column 80 and the others ending before it. A gap
// between two runs is a blank row, which rest() checks.
const std::vector<PageExpect> referencePages = {
    {"malts 1/2",
     supplies(1, 1),
     clearThenColors,
     {title(30, maltsTitle, 24), heading(4, "Malts"), underline(5, 5), body(6, 19, 14, 79)}},
    {"malts 2/2",
     supplies(1, 2),
     clearThenColors,
     {title(30, maltsTitle, 24), heading(3, "Malt Extracts"), underline(4, 13),
      body(5, 18, 14, 80, {10})}},
    {"hops 1/3",
     supplies(2, 1),
     colorsThenClear,
     {title(25, hopsTitle, 31), heading(3, "Hops"), underline(4, 4), body(5, 13, 9, 79),
      label(14, "Cascade: ", 69), body(15, 15, 1, 36), label(17, "Centennial: ", 57),
      label(19, "Challenger: ", 44), label(21, "Chinook: ", 61)}},
    {"hops 2/3",
     supplies(2, 2),
     colorsThenClear,
     {title(25, hopsTitle, 31), label(4, "Cluster: ", 49), label(6, "Fuggles: ", 70),
      label(8, "Hallertauer: ", 56), label(10, "Hersbrucker: ", 53),
      label(12, "Kent Golding: ", 62), label(14, "Magnum: ", 48),
      label(16, "Northern Brewer: ", 55), label(18, "Nugget: ", 49), label(20, "Perle: ", 46)}},
    {"hops 3/3",
     supplies(2, 3),
     colorsThenClear,
     {title(25, hopsTitle, 31), label(4, "Pride of Ringwood: ", 36), label(6, "Saaz: ", 51),
      label(8, "Tettnang: ", 58), label(10, "Willamette: ", 53), body(12, 17, 6, 79)}},
    {"yeast 1/1",
     supplies(3, 1),
     colorsThenClear,
     {title(26, "Yeast: Top and Bottom Fermenting", 32), heading(3, "Top Fermenting"),
      underline(4, 14), body(5, 8, 4, 80, {3}), heading(10, "Bottom Fermenting"), underline(11, 17),
      body(12, 15, 4, 79), body(17, 19, 3, 77)}},
    {"sugar 1/2",
     supplies(4, 1),
     colorsThenClear,
     {title(26, sugarTitle, 26), heading(3, "Corn"), underline(4, 4), body(5, 9, 5, 80, {1}),
      heading(11, "Cane"), underline(12, 4), body(13, 15, 3, 80, {2}), heading(17, "Milk"),
      underline(18, 4), body(19, 22, 4, 80, {2})}},
    {"sugar 2/2",
     supplies(4, 2),
     colorsThenClear,
     {title(26, sugarTitle, 26), heading(3, "Honey"), underline(4, 5), body(5, 8, 4, 79),
      heading(10, "Molasses"), underline(11, 8), body(12, 14, 3, 79), body(16, 19, 4, 78)}},
    {"flavourings 1/1",
     supplies(5, 1),
     colorsThenClear,
     {title(20, "Flavorings (ex: spruce, licorice, ginger)", 41), heading(3, "Spruce"),
      underline(4, 6), body(5, 6, 2, 79), heading(8, "Licorice"), underline(9, 8),
      body(10, 11, 2, 79), heading(13, "Ginger"), underline(14, 6), body(15, 16, 2, 74),
      heading(18, "Others"), underline(19, 6), body(20, 22, 3, 76)}},
    {"additives 1/2",
     supplies(6, 1),
     colorsThenClear,
     {title(20, additivesTitle, 45), heading(3, "Water Salts"), underline(4, 11), body(5, 7, 3, 79),
      heading(9, "Yeast Food"), underline(10, 10), body(11, 13, 3, 80, {1}), heading(15, "Gypsum"),
      underline(16, 6), body(17, 18, 2, 76)}},
    {"additives 2/2",
     supplies(6, 2),
     colorsThenClear,
     {title(20, additivesTitle, 45), heading(3, "Ascorbic Acid"), underline(4, 13),
      body(5, 6, 2, 79), heading(8, "Heading Agent"), underline(9, 13), body(10, 11, 2, 74),
      heading(13, "Malto-Dextrin"), underline(14, 13), body(15, 17, 3, 80, {2}),
      body(19, 21, 3, 80, {1})}},
    {"finings 1/1",
     supplies(7, 1),
     colorsThenClear,
     {title(28, "Finings (Isinglass, Irish Moss)", 31), heading(3, "Isinglass"), underline(4, 9),
      body(5, 7, 3, 78), heading(9, "Irish Moss"), underline(10, 10), body(11, 12, 2, 79),
      heading(14, "Gelatin Finings"), underline(15, 15), body(16, 17, 2, 79), body(19, 21, 3, 74)}},
    {"sanitizers 1/1",
     equipment(1, 1),
     colorsThenClear,
     {title(28, "Sanitizers and Brushes", 22), heading(3, "Sanitizers"), underline(4, 10),
      body(5, 11, 7, 79), heading(13, "Brushes"), underline(14, 7), body(15, 18, 4, 78)}},
    {"boilers 1/1",
     equipment(2, 1),
     colorsThenClear,
     {title(30, "Boilers and Fermenters", 22), heading(3, "Boilers"), underline(4, 7),
      body(5, 7, 3, 77), heading(9, "Fermenters"), underline(10, 10), body(11, 15, 5, 79),
      body(17, 20, 4, 79)}},
    {"air locks 1/2",
     equipment(3, 1),
     colorsThenClear,
     {title(20, airLocksTitle, 41), heading(3, "Air Locks"), underline(4, 9),
      body(5, 8, 4, 80, {1, 2}), heading(10, "Cappers"), underline(11, 7), body(12, 15, 4, 77),
      heading(17, "Hoses"), underline(18, 5), body(19, 21, 3, 78)}},
    {"air locks 2/2",
     equipment(3, 2),
     colorsThenClear,
     {title(20, airLocksTitle, 41), heading(3, "Hydrometers"), underline(4, 11),
      body(5, 10, 6, 78)}},
    {"bottles 1/1",
     equipment(4, 1),
     colorsThenClear,
     {title(30, "Bottles, Caps and Labels", 24), heading(3, "Bottles"), underline(4, 7),
      body(5, 8, 4, 77), heading(10, "Caps"), underline(11, 4), body(12, 14, 3, 77),
      heading(16, "Labels"), underline(17, 6), body(18, 21, 4, 76)}},
    {"miscellaneous 1/2",
     equipment(5, 1),
     colorsThenClear,
     {title(34, miscTitle, 15), heading(3, "Wort Chiller"), underline(4, 12), body(5, 8, 4, 79),
      heading(10, "Boiling Bags"), underline(11, 12), body(12, 14, 3, 75),
      heading(16, "pH Test Kits"), underline(17, 12), body(18, 19, 2, 78)}},
    {"miscellaneous 2/2",
     equipment(5, 2),
     colorsThenClear,
     {title(34, miscTitle, 15), heading(3, "Bottle Fillers"), underline(4, 14), body(5, 6, 2, 79),
      heading(8, "Funnels"), underline(9, 7), body(10, 11, 2, 77), heading(13, "Grain Mill"),
      underline(14, 10), body(15, 16, 2, 72), heading(18, "Jet Bottle/Carboy Washers"),
      underline(19, 25), body(20, 22, 3, 75)}},
    {"beer styles 1/2",
     beerStyles(1),
     brightWithBorder,
     {title(35, "Beer Styles", 11, 15), body(3, 7, 5, 78), heading(9, "Ales"), underline(10, 4),
      body(11, 12, 2, 79), heading(14, "Lagers"), underline(15, 6), body(16, 18, 3, 78)}},
    {"beer styles 2/2",
     beerStyles(2),
     brightWithBorder,
     {title(35, "Beer Styles", 11, 15), heading(3, "Steam Beers"), underline(4, 11),
      body(5, 7, 3, 79), heading(9, "Stouts"), underline(10, 6), body(11, 13, 3, 76),
      body(15, 17, 3, 79)}},
    {"supply sources 1/2",
     supplySources(1),
     blackWithBorder,
     {banner(sourcesTitle), body(5, 10, 6, 76), body(13, 16, 4, 77)}},
    // One address block a line, from the company name to the telephone.
    // clang-format off
    {"supply sources 2/2",
     supplySources(2),
     colorsThenClearThenBanner,
     {banner(sourcesTitle),
      placed(5, 1, 19),  dashesAt(6, 1, 19),  placed(7, 1, 18),  placed(8, 2, 16),  telephone(9, 3),
      placed(5, 27, 26), dashesAt(6, 27, 26), placed(7, 32, 16), placed(8, 31, 18), telephone(9, 33),
      placed(5, 59, 16), dashesAt(6, 59, 16), placed(7, 59, 16), placed(8, 58, 18), telephone(9, 60)}},
    // clang-format on
};

// ---------------------------------------------------------------------------------------------
// Reading the grid.

constexpr int textBackground = 0;

// Codes 0 and 255 have empty glyphs in code page 437, just like the space, so they look the same
// on the screen. The background is not considered here; callers that care check it themselves.
bool isBlank(int code) {
    return code == 32 || code == 0 || code == 255;
}

// The cast to char may make codes above 127 negative. That does no harm, since exact casts the
// cells' codes the same way before it compares.
std::string glyphRun(int code, int count) {
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

// The row as printable text, for failure messages.
std::string rowText(const TextScreen& screen, int row) {
    std::string text;
    for (int column = 1; column <= TextScreen::columns; ++column) {
        const int code = screen.cell(row, column).code;
        // One character is added per cell, so a position in the text is the column less 1. Codes
        // outside printable ASCII, 0 and 255 among them, become '?'.
        text += code >= 32 && code < 127 ? static_cast<char>(code) : '?';
    }
    // On a row of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty. Leading blanks stay; the sub-menu test removes them with trimmed.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Scans from the right and returns 0 for a row without glyphs. As columns start at 1, bodyLine can
// take 0 to mean empty.
int lastNonBlankColumn(const TextScreen& screen, int row) {
    for (int column = TextScreen::columns; column >= 1; --column) {
        if (!isBlank(screen.cell(row, column).code)) {
            return column;
        }
    }
    return 0;
}

// Checks the marks of one screen and remembers which cells they cover, so that everything else
// can be checked to be blank. Each check returns what is wrong, or nothing.
class ScreenCheck {
  public:
    // Keeps a reference, not a copy: the screen must outlive the check and should not be drawn on
    // between the checks and rest().
    explicit ScreenCheck(const TextScreen& screen) : screen_(screen) {}

    // Returns the problems as lines of text, empty when the mark is right, so a test compares with
    // "" and prints the rest on failure. It also records the cells of the mark as covered, which
    // is why it must run for the whole table before rest() is called.
    std::string check(const Expect& expect) {
        // There is no default case, so a compiler that warns about unhandled enumerators can point
        // out a new Mark. The return after the switch is for a value outside the enumeration.
        switch (expect.mark) {
            case Mark::title:
                return exact(1, expect.column, expect.text, expect.foreground, textBackground) +
                       exact(2, expect.column, glyphRun('-', expect.length), expect.foreground,
                             textBackground);
            case Mark::banner:
                // The title is 9 on 0 although the frame and strips around it are on 1. The cells
                // between the strips that the title does not fill stay uncovered and must be blank
                // on black.
                return bannerFrame() + exact(expect.row, expect.column, expect.text, 9, 0);
            case Mark::heading:
                return exact(expect.row, 1, expect.text, 15, textBackground);
            case Mark::underline:
                return exact(expect.row, 1, glyphRun('-', expect.length), 14, textBackground);
            case Mark::body:
                return bodyRun(expect);
            case Mark::label:
                // The free text starts in the column after the label's own trailing blank, since
                // the blank is part of the label text.
                return exact(expect.row, 1, expect.text, 15, textBackground) +
                       freeText(expect.row, static_cast<int>(expect.text.size()) + 1,
                                expect.length);
            case Mark::placed:
                return freeText(expect.row, expect.column, expect.length);
            case Mark::dashes:
                return exact(expect.row, expect.column, glyphRun('-', expect.length), 7,
                             textBackground);
            case Mark::telephone:
                // freeText checks extent and colours and covers the cells; telephoneForm then
                // looks at the characters alone.
                return freeText(expect.row, expect.column, expect.length) +
                       telephoneForm(expect.row, expect.column);
            case Mark::item:
                return exact(expect.row, 1, expect.text, 7, textBackground);
            case Mark::prompt:
                return exact(expect.row, expect.column, expect.text, 15, textBackground);
        }
        return "unknown mark";
    }

    // Every cell that no mark covers is a blank on black.
    std::string rest() const {
        std::string problems;
        for (int row = 1; row <= TextScreen::rows; ++row) {
            for (int column = 1; column <= TextScreen::columns; ++column) {
                const Cell& cell = screen_.cell(row, column);
                // A blank still fails when its background is not black, because it would show as a
                // coloured box. Its foreground is invisible and is not checked.
                if (!covered_[index(row)][index(column)] &&
                    (!isBlank(cell.code) || cell.background != textBackground)) {
                    problems += "unexpected cell at row " + std::to_string(row) + ", column " +
                                std::to_string(column) + " in \"" + rowText(screen_, row) + "\"\n";
                    // One report per row is enough: the message quotes the row, and a stray text
                    // would otherwise give a line for each of its characters.
                    break;
                }
            }
        }
        return problems;
    }

  private:
    static std::size_t index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

    // Positions off the grid are dropped, so a wrong number in a table cannot index outside
    // covered_.
    void cover(int row, int column) {
        if (row >= 1 && row <= TextScreen::rows && column >= 1 && column <= TextScreen::columns) {
            covered_[index(row)][index(column)] = true;
        }
    }

    static std::string where(int row, int column) {
        return "row " + std::to_string(row) + ", column " + std::to_string(column);
    }

    // Blinking counts as a wrong colour, though the message names just the foreground and
    // background.
    std::string colorsAt(int row, int column, int foreground, int background) const {
        const Cell& cell = screen_.cell(row, column);
        if (cell.foreground == foreground && cell.background == background && !cell.blink) {
            return "";
        }
        return where(row, column) + ": colours " + std::to_string(cell.foreground) + " on " +
               std::to_string(cell.background) + ", expected " + std::to_string(foreground) +
               " on " + std::to_string(background) + "\n";
    }

    // Compares text and colours cell by cell. Blanks inside the text must be code 32 and carry the
    // stated colours too, unlike the blanks rest() looks at.
    std::string exact(int row, int column, std::string_view text, int foreground, int background) {
        std::string found;
        std::string colours;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int at = column + static_cast<int>(i);
            // Tested before the cell is read, so a text too long for its column is reported as
            // such and no cell beyond column 80 is asked for.
            if (at > TextScreen::columns) {
                return where(row, column) + ": \"" + std::string(text) + "\" runs past column 80\n";
            }
            // Covered even when the character turns out wrong, so that one misprint is not
            // reported a second time by rest().
            cover(row, at);
            found += static_cast<char>(screen_.cell(row, at).code);
            // Keeps the first colour problem alone; a whole text in the wrong colour gives one
            // line.
            if (colours.empty()) {
                colours = colorsAt(row, at, foreground, background);
            }
        }
        // Wrong text goes before wrong colours: when the characters differ, the colours found
        // along the way are dropped from the report.
        if (found != text) {
            return where(row, column) + ": expected \"" + std::string(text) + "\", row is \"" +
                   rowText(screen_, row) + "\"\n";
        }
        return colours;
    }

    // A text of its own wording: it starts and ends on the stated columns, in 7 on 0.
    std::string freeText(int row, int column, int length) {
        // For placed(5, 27, 26) the last column is 27 + 26 - 1 = 52.
        const int last = column + length - 1;
        for (int at = column; at <= last; ++at) {
            cover(row, at);
        }
        // Testing the two ends shows that the text is not shorter than stated; blanks in between
        // are allowed. A longer text spills onto cells left uncovered, which rest() reports, so
        // together they fix the length.
        if (isBlank(screen_.cell(row, column).code) || isBlank(screen_.cell(row, last).code)) {
            return where(row, column) + ": expected a text of " + std::to_string(length) +
                   " characters, row is \"" + rowText(screen_, row) + "\"\n";
        }
        for (int at = column; at <= last; ++at) {
            if (std::string colours = colorsAt(row, at, 7, textBackground); !colours.empty()) {
                return colours;
            }
        }
        return "";
    }

    std::string telephoneForm(int row, int column) const {
        constexpr std::string_view form = "1-ddd-ddd-dddd";
        for (std::size_t i = 0; i < form.size(); ++i) {
            const int code = screen_.cell(row, column + static_cast<int>(i)).code;
            // A 'd' in the form stands for a digit; the 1 and the dashes must match as they are.
            const bool fits = form[i] == 'd' ? code >= '0' && code <= '9' : code == form[i];
            if (!fits) {
                return where(row, column) + ": telephone not in the form 1-ddd-ddd-dddd: \"" +
                       rowText(screen_, row) + "\"\n";
            }
        }
        return "";
    }

    // One line per row; a line of exactly 80 characters fills its row and the next line starts
    // on the row below.
    std::string bodyRun(const Expect& expect) {
        // Checks the table before the screen: rows 6 to 19 hold 19 - 6 + 1 = 14 lines. Without
        // this a slip in the table would look like a fault of the page.
        if (expect.lastRow - expect.row + 1 != expect.lines) {
            return "table: rows " + std::to_string(expect.row) + " to " +
                   std::to_string(expect.lastRow) + " do not hold " + std::to_string(expect.lines) +
                   " lines\n";
        }
        std::string problems;
        int longest = 0;
        for (int row = expect.row; row <= expect.lastRow; ++row) {
            problems += bodyLine(row, expect.row, expect.eighties);
            // A blank row adds 0 here and is reported by bodyLine, so it does not disturb the
            // maximum.
            longest = std::max(longest, lastNonBlankColumn(screen_, row));
        }
        // The longest line is compared once the rows themselves are right, since a missing or
        // overlong row would make a second message about length that adds nothing.
        if (problems.empty() && longest != expect.length) {
            problems = "rows " + std::to_string(expect.row) + " to " +
                       std::to_string(expect.lastRow) + ": longest line " +
                       std::to_string(longest) + " characters, expected " +
                       std::to_string(expect.length) + "\n";
        }
        return problems;
    }

    std::string bodyLine(int row, int firstRow, unsigned eighties) {
        const int line = row - firstRow + 1;
        const int end = lastNonBlankColumn(screen_, row);
        // The whole row is covered, not just the part with text, so rest() will skip it. The
        // blanks after the text must therefore be checked by the last loop below.
        for (int column = 1; column <= TextScreen::columns; ++column) {
            cover(row, column);
        }
        if (end == 0) {
            return "row " + std::to_string(row) + ": empty, expected body line " +
                   std::to_string(line) + "\n";
        }
        // For row 14 of a run that starts on row 5 the line is 10, so bit 9 is tested.
        const bool eighty = (eighties >> (line - 1)) & 1u;
        // Fails both ways: a line that should fill the row but ends earlier, and one that reaches
        // column 80 without being listed. The table thus has to name the lines that wrap by
        // filling their row.
        if ((end == TextScreen::columns) != eighty) {
            return "row " + std::to_string(row) + ": line " + std::to_string(line) +
                   (eighty ? " should" : " should not") + " be 80 characters: \"" +
                   rowText(screen_, row) + "\"\n";
        }
        for (int column = 1; column <= end; ++column) {
            if (std::string colours = colorsAt(row, column, 7, textBackground); !colours.empty()) {
                return colours;
            }
        }
        // The codes here are blank already, as they lie beyond the last non-blank column; the
        // background is what remains to be checked.
        for (int column = end + 1; column <= TextScreen::columns; ++column) {
            if (screen_.cell(row, column).background != textBackground) {
                return where(row, column) + ": background not 0\n";
            }
        }
        return "";
    }

    // The frame and the two strips on blue, rows 1 to 3, columns 1 to 79.
    std::string bannerFrame() {
        // With a corner at either end the edge of 77 makes 79 columns. Column 80 stays outside the
        // frame and, being uncovered, must be blank.
        const std::string edge = glyphRun(205, 77);
        return exact(1, 1, glyphRun(201, 1) + edge + glyphRun(187, 1), 13, 1) +
               exact(2, 1, glyphRun(186, 1), 13, 1) + exact(2, 79, glyphRun(186, 1), 13, 1) +
               exact(3, 1, glyphRun(200, 1) + edge + glyphRun(188, 1), 13, 1) +
               exact(2, 2, strip(), 10, 1) + exact(2, 72, strip(), 10, 1);
    }

    // Reads the same from both ends, so one string serves for the left and the right strip.
    static std::string strip() {
        // The casts are needed where char is signed: these values do not fit it, and braces do not
        // allow a narrowing conversion.
        return {static_cast<char>(176), static_cast<char>(177), static_cast<char>(178),
                static_cast<char>(219), static_cast<char>(178), static_cast<char>(177),
                static_cast<char>(176)};
    }

    const TextScreen& screen_;
    std::array<std::array<bool, TextScreen::columns>, TextScreen::rows> covered_{};
};

// The state a page meets: colours that no page uses, and the main menu's border.
constexpr int probeForeground = 12;
// Must not be 0, or a page that sets the border to 0 could not be told from one that leaves it
// alone.
constexpr int probeBorder = 9;

// Gives null for a choice beyond the menu's last topic. pageOf passes the null on, so a table row
// that points nowhere becomes a failed assertion and not a bad access.
const Topic* topicOf(const Source& source) {
    if (source.menu == nullptr) {
        return source.topic;
    }
    const auto choice = static_cast<std::size_t>(source.choice);
    return choice <= source.menu->topics.size() ? source.menu->topics[choice - 1] : nullptr;
}

const Page* pageOf(const Source& source) {
    const Topic* topic = topicOf(source);
    const auto page = static_cast<std::size_t>(source.page);
    // The topic is tested for null first, as the page count is read from it. Pages count from 1,
    // so page 2 is pages[1].
    return topic != nullptr && page <= topic->pages.size() ? &topic->pages[page - 1] : nullptr;
}

TEST(ReferencePages, EveryPageShowsWhatItsTableGives) {
    for (const PageExpect& expected : referencePages) {
        SCOPED_TRACE(expected.name);
        const Page* page = pageOf(expected.source);
        // An assertion and not an expectation, because the page is dereferenced below. It ends the
        // test here, so later rows of the table are not tried until this one is mended.
        ASSERT_NE(page, nullptr) << expected.name << " does not exist";

        TextScreen screen;
        // Has to come before drawPage: the probe colours are what show afterwards whether the page
        // set its own before or after the clear.
        screen.setColors(Color{probeForeground}, Color{textBackground}, Color{probeBorder});
        drawPage(screen, *page);

        ScreenCheck check(screen);
        // A failed mark does not stop the loop, so one run lists the faults of the whole page.
        for (const Expect& mark : expected.marks) {
            EXPECT_EQ(check.check(mark), "");
        }
        EXPECT_EQ(check.rest(), "");

        // Row 25 is never written: it keeps the colours of the clear.
        const PageColorsExpect& colors = expected.colors;
        EXPECT_EQ(screen.cell(25, 80).foreground,
                  colors.setBeforeClear ? colors.foreground : probeForeground)
            << "page colours set on the wrong side of the clear";
        // Where the table gives no border, the probe's 9 must still be in force.
        EXPECT_EQ(screen.border(), colors.border.value_or(probeBorder));
    }
}

// ---------------------------------------------------------------------------------------------
// The sub-menus and the topics their choices lead to.

struct ChoiceExpect {
    // The whole line as it stands in the menu, number included; the number is the key that leads
    // to the topic.
    std::string_view item;
    std::string_view firstPageTitle;
    int pages;
};

struct SubMenuExpect {
    std::string_view name;
    const SubMenu* menu;
    std::string_view bannerTitle;
    // In the order of the keys: the entry at index i is reached by typing i + 1 and must match
    // topics[i] of the menu.
    std::vector<ChoiceExpect> choices;
};

// Item and title are both written out because their wording differs in places: "Airlocks" in the
// menu is "Air Locks" on the page, and "Yeasts" becomes "Yeast".
const std::vector<SubMenuExpect> subMenus = {
    {"supplies",
     &SuppliesMenu,
     "Reviewing the necessary supplies!",
     {{"1) Malts and Malt Extracts", maltsTitle, 2},
      {"2) Hops: pellets, plugs and leaves", hopsTitle, 3},
      {"3) Yeasts: Top and bottom fermenting", "Yeast: Top and Bottom Fermenting", 1},
      {"4) Sugars: corn, cane and milk", sugarTitle, 2},
      {"5) Flavorings (ex: spruce, licorice, ginger)", "Flavorings (ex: spruce, licorice, ginger)",
       1},
      {"6) Misc. Additives (ex: water salts, yeast food)", additivesTitle, 2},
      {"7) Finings (isinglass, Irish moss, etc.)", "Finings (Isinglass, Irish Moss)", 1}}},
    {"equipment",
     &EquipmentMenu,
     "Reviewing the necessary equipment!",
     {{"1) Sanitizers and Brushes", "Sanitizers and Brushes", 1},
      {"2) Boilers and Fermenters", "Boilers and Fermenters", 1},
      {"3) Airlocks, Cappers, Hoses and Hydrometers", airLocksTitle, 2},
      {"4) Bottles, Caps and Labels", "Bottles, Caps and Labels", 1},
      {"5) Misc. Equipment", miscTitle, 2}}},
};

std::string trimmed(const std::string& text) {
    // The right end was already cut by rowText, so the left is all that is left to do. A text of
    // blanks gives npos, which substr would answer with an exception, hence the test.
    const auto start = text.find_first_not_of(' ');
    return start == std::string::npos ? "" : text.substr(start);
}

// The same cells as seen on rows 1 to 22: a blank's foreground does not show.
bool sameAboveThePrompt(const TextScreen& shown, const TextScreen& drawn) {
    // Stops at row 22 because a page shown in a run has a prompt below that, which the same page
    // drawn alone lacks.
    for (int row = 1; row <= 22; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            const Cell& a = shown.cell(row, column);
            const Cell& b = drawn.cell(row, column);
            // A page that clears before it sets its colours leaves blanks in whatever foreground
            // it met, and that may differ between a run and a fresh screen. Codes are still
            // compared exactly, so a 0 against a 32 counts as a difference.
            const bool visibleForeground = !isBlank(a.code);
            if (a.code != b.code || a.background != b.background || a.blink != b.blink ||
                (visibleForeground && a.foreground != b.foreground)) {
                return false;
            }
        }
    }
    return true;
}

// The screens a run of the sub-menu shows: the sub-menu when the key one above the limit is
// rejected, the sub-menu again when the choice is taken, then each page of the topic.
std::vector<TextScreen> screensOfChoice(const SubMenu& menu, int choice, int pages) {
    // The supplies menu has 7 items, so its first key is "8", which must be turned down and leave
    // the menu waiting for the real choice.
    std::vector<std::optional<std::string>> keys{std::to_string(menu.items.size() + 1),
                                                 std::to_string(choice)};
    // Adds a space to leave each page. Choice 1 of the supplies with 2 pages makes the keys "8",
    // "1", " ", " ".
    keys.resize(keys.size() + static_cast<std::size_t>(pages), " ");
    TestSession run(keys);
    try {
        showSubMenu(run.console(), menu);
    } catch (const ProgramEnd&) {
        // The run asked for a key after the script was used up. The screens so far are still
        // returned, so the caller's count check fails as well.
        ADD_FAILURE() << "choice " << choice << " wanted more than " << pages << " pages";
    }
    // Returned by value, so the screens outlive the session, which ends with this function.
    return run.display.snapshots();
}

// The sub-menu as its prompt shows it.
TextScreen subMenuScreen(const SubMenu& menu) {
    TextScreen screen;
    drawSubMenu(screen, menu);
    // The prompt is drawn by a call of its own, and without it the result would not match the
    // screens of a run, which are taken while the menu waits for a key.
    drawSubMenuPrompt(screen);
    return screen;
}

// Compares the whole grid, the prompt's row included, where sameAboveThePrompt stops at row 22.
bool sameCells(const TextScreen& a, const TextScreen& b) {
    return a.grid() == b.grid();
}

TEST(ReferencePages, SubMenusLeadToTheirTopics) {
    for (const SubMenuExpect& expected : subMenus) {
        SCOPED_TRACE(expected.name);
        const TextScreen menuScreen = subMenuScreen(*expected.menu);
        ScreenCheck check(menuScreen);
        EXPECT_EQ(check.check(banner(expected.bannerTitle)), "");
        // The items start at row 8 and take one row each: the 7 supplies end on row 14, above the
        // prompt on row 17.
        int row = 8;
        for (const ChoiceExpect& choice : expected.choices) {
            EXPECT_EQ(check.check(item(row++, choice.item)), "");
        }
        EXPECT_EQ(check.check(prompt(17, 1, "Choose one:")), "");
        EXPECT_EQ(check.rest(), "");
        EXPECT_EQ(menuScreen.border(), 0);

        // Guards the loop below, which uses one index for the menu's topics and for the table's
        // choices.
        ASSERT_EQ(expected.menu->topics.size(), expected.choices.size());
        for (std::size_t i = 0; i < expected.choices.size(); ++i) {
            const ChoiceExpect& choice = expected.choices[i];
            SCOPED_TRACE(choice.item);
            const Topic& topic = *expected.menu->topics[i];
            ASSERT_EQ(topic.pages.size(), static_cast<std::size_t>(choice.pages));

            const auto screens =
                screensOfChoice(*expected.menu, static_cast<int>(i + 1), choice.pages);
            // The sub-menu is seen twice, at the rejected key and at the accepted one, then each
            // page once: the 3 pages of hops make 5 screens. The assertion also protects the
            // indexes used below.
            ASSERT_EQ(screens.size(), 2 + topic.pages.size()) << "not one key per page";
            EXPECT_TRUE(sameCells(screens[0], menuScreen)) << "the sub-menu is not as drawn";
            EXPECT_TRUE(sameCells(screens[1], menuScreen)) << "a rejected key changed the screen";
            for (std::size_t page = 0; page < topic.pages.size(); ++page) {
                // A fresh screen for each page, so nothing from the menu or the page before can
                // hide a part that the run failed to draw or to clear.
                TextScreen alone;
                drawPage(alone, topic.pages[page]);
                EXPECT_TRUE(sameAboveThePrompt(screens[2 + page], alone))
                    << "page " << page + 1 << " is not shown in its turn";
            }
            // Ties the choice to its topic by content, since the comparisons above take their
            // pages from the menu's own list and would agree even if two topics were exchanged
            // there.
            EXPECT_EQ(trimmed(rowText(screens[2], 1)), choice.firstPageTitle);
        }
    }
}

}  // namespace
}  // namespace zarnobel::library
