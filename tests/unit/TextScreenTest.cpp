// Where text lands: each case is a short script of screen operations and the cells and cursor it
// must leave.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/FatalError.h"
#include "console/TextScreen.h"

namespace zarnobel {
namespace {

// Rows and columns count from 1. An entry such as {3, 80, 'x'} checks the code and leaves both
// colours unchecked, but still requires blink to be off, because blink has no "not checked" value.
struct CellExpectation {
    int row;
    int column;
    int code;
    int foreground = -1;  // -1: not checked
    int background = -1;
    bool blink = false;
};

struct ScreenCase {
    std::string name;
    std::function<void(TextScreen&)> script;
    int cursorRow;
    // 81 is one past the last column: the row is full and the cursor waits there until the next
    // character or line end.
    int cursorColumn;
    // May be empty, and then the case checks the cursor alone.
    std::vector<CellExpectation> cells;

    // GoogleTest finds this by argument-dependent lookup and shows the case's name instead of a
    // dump of the object's bytes.
    friend void PrintTo(const ScreenCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// The count must not be negative, since the cast would turn it into a huge length.
std::string repeat(char character, int count) {
    return std::string(static_cast<std::size_t>(count), character);
}

// Marks every row with its number in column 1, so that a scroll shows where rows went.
void numberRows(TextScreen& screen) {
    for (int row = 1; row <= 25; ++row) {
        screen.locate(row, 1);
        // Row 1 gets 'A', row 24 'X' and row 25 'Y', so after one scroll of rows 1 to 24 row 1
        // shows 'B' and row 23 shows 'X'.
        screen.print(std::string(1, static_cast<char>('A' + row - 1)));
    }
}

const std::vector<ScreenCase> screenCases = {
    {"EightyCharacterLineFillsItsRow",
     [](TextScreen& s) {
         s.locate(3, 1);
         // The 80 characters leave the cursor at column 81, and the line end then moves down one
         // row, not two.
         s.printLine(repeat('x', 80));
     },
     4,
     1,
     {{3, 80, 'x'}, {4, 1, 32}}},
    {"EightyCharactersThenOneCharacterWrapsOnce",
     [](TextScreen& s) {
         s.locate(3, 1);
         s.print(repeat('x', 80));
         s.print("y");
     },
     4,
     2,
     {{3, 80, 'x'}, {4, 1, 'y'}}},
    {"EndOfRowPositionHoldsUntilNextCharacter",
     [](TextScreen& s) {
         s.locate(3, 1);
         s.print(repeat('x', 80));
     },
     3,
     81,
     {{4, 1, 32}}},
    {"EightyCharactersThenEmptyLineEndMovesOneRow",
     [](TextScreen& s) {
         s.locate(3, 1);
         s.print(repeat('x', 80));
         s.printLine("");
     },
     4,
     1,
     {}},
    {"TextLongerThanRoomMovesWhole",
     [](TextScreen& s) {
         s.locate(3, 79);
         // Columns 79 and 80 hold two characters, so the three move together to row 4 and leave
         // column 79 blank.
         s.print("abc");
     },
     4,
     4,
     {{3, 79, 32}, {4, 1, 'a'}, {4, 3, 'c'}}},
    {"TextOfExactlyTheRoomStays",
     [](TextScreen& s) {
         s.locate(3, 79);
         s.print("ab");
     },
     3,
     81,
     {{3, 79, 'a'}, {3, 80, 'b'}}},
    {"ThirtyCharactersAtColumnFiftyOneStay",
     [](TextScreen& s) {
         s.locate(3, 51);
         s.print(repeat('z', 30));
     },
     3,
     81,
     {{3, 51, 'z'}, {3, 80, 'z'}, {4, 1, 32}}},
    {"HundredCharactersFromColumnOne",
     [](TextScreen& s) {
         s.locate(3, 1);
         // Longer than any row, but already at column 1, so no line end comes first: 80 characters
         // go on row 3 and 20 on row 4.
         s.printLine(repeat('h', 100));
     },
     5,
     1,
     {{3, 80, 'h'}, {4, 20, 'h'}, {4, 21, 32}}},
    {"HundredCharactersFromColumnFive",
     [](TextScreen& s) {
         s.locate(3, 5);
         // Only 76 columns are left from column 5, so a line end comes first and row 3 stays
         // blank. Rows 4 and 5 take 80 and 20 characters, and the closing line end reaches row 6.
         s.printLine(repeat('h', 100));
     },
     6,
     1,
     {{3, 5, 32}, {4, 1, 'h'}, {4, 80, 'h'}, {5, 20, 'h'}, {5, 21, 32}}},
    {"EmptyTextAtEndOfRowCausesNoLineEnd",
     [](TextScreen& s) {
         s.locate(3, 1);
         s.print(repeat('x', 80));
         s.print("");
     },
     3,
     81,
     {}},
    {"ControlCharactersCountForTheFitRule",
     [](TextScreen& s) {
         s.locate(3, 80);
         // Two codes exceed the one column left, so a line end comes first and the two moves then
         // run from column 1 to 3. Without that line end the cursor would stop at column 2.
         s.print("\x1c\x1c");
     },
     4,
     3,
     {}},
    {"LineEndOnRow24Scrolls",
     [](TextScreen& s) {
         numberRows(s);
         // Set after the rows are numbered, so background 1 on row 24 proves that the scrolled-in
         // row is filled with the current colours.
         s.setColors(Color{7}, Color{1});
         s.locate(24, 5);
         s.printLine("q");
     },
     24,
     1,
     {{1, 1, 'B'},
      {23, 1, 'X'},
      {23, 5, 'q'},
      {24, 1, 32, 7, 1},
      {24, 80, 32, 7, 1},
      {25, 1, 'Y'}}},
    {"EightyCharacterLineOnRow24ScrollsOnce",
     [](TextScreen& s) {
         numberRows(s);
         s.locate(24, 1);
         s.printLine(repeat('w', 80));
     },
     24,
     1,
     {{1, 1, 'B'}, {23, 80, 'w'}, {24, 1, 32}, {25, 1, 'Y'}}},
    {"LineEndOnRow25MovesToRow24AndScrolls",
     [](TextScreen& s) {
         numberRows(s);
         s.locate(25, 1);
         // The text itself lands on row 25 and overwrites its 'Y'. Only the line end goes to row
         // 24 and scrolls rows 1 to 24, leaving row 25 in place.
         s.printLine("abc");
     },
     24,
     1,
     {{1, 1, 'B'}, {23, 1, 'X'}, {24, 1, 32}, {25, 1, 'a'}, {25, 3, 'c'}}},
    {"TabFromColumnOne",
     [](TextScreen& s) {
         s.setColors(Color{7}, Color{1});
         s.locate(3, 1);
         // A tab writes blanks in the current colours up to the next stop. Columns 1 to 8 turn to
         // background 1, while column 9, where the cursor rests, keeps 0.
         s.print("\t");
     },
     3,
     9,
     {{3, 1, 32, 7, 1}, {3, 8, 32, 7, 1}, {3, 9, 32, 7, 0}}},
    {"TabFromColumnNine",
     [](TextScreen& s) {
         s.locate(3, 9);
         s.print("\t");
     },
     3,
     17,
     {}},
    {"TabFromColumn75ReachesEndOfRow",
     [](TextScreen& s) {
         s.setColors(Color{7}, Color{1});
         s.locate(3, 75);
         // Stops lie at 1, 9, 17 and so on, eight apart, so the one after column 75 is 81, the
         // end-of-row position.
         s.print("\t");
     },
     3,
     81,
     {{3, 74, 32, 7, 0}, {3, 75, 32, 7, 1}, {3, 80, 32, 7, 1}, {4, 1, 32, 7, 0}}},
    {"CarriageReturnAndLineFeedEndLines",
     [](TextScreen& s) {
         s.locate(3, 1);
         s.print("a\rb\nc");
     },
     5,
     2,
     {{3, 1, 'a'}, {4, 1, 'b'}, {5, 1, 'c'}}},
    {"HomeControl",
     [](TextScreen& s) {
         s.locate(9, 9);
         // The hex escape ends at 'h' only because that is no hex digit; a letter from a to f
         // would become part of the escape.
         s.print("\x0bh");
     },
     1,
     2,
     {{1, 1, 'h'}}},
    {"FormFeedBlanksTextViewButNotRow25",
     [](TextScreen& s) {
         numberRows(s);
         s.setColors(Color{7}, Color{1});
         // The cursor stands on row 25 after numberRows, yet it goes to row 1. Row 25 keeps both
         // its text and its old background.
         s.print("\x0c");
     },
     1,
     1,
     {{1, 1, 32, 7, 1}, {24, 80, 32, 7, 1}, {25, 1, 'Y', 7, 0}}},
    {"CursorRightFromColumn80GoesToNextRow",
     [](TextScreen& s) {
         s.locate(3, 80);
         s.print("\x1c");
     },
     4,
     1,
     {}},
    {"CursorRightStaysOnRow24",
     [](TextScreen& s) {
         s.locate(24, 80);
         s.print("\x1c");
     },
     24,
     80,
     {}},
    {"CursorLeftWrapsToRowAbove",
     [](TextScreen& s) {
         s.locate(5, 1);
         s.print("\x1d");
     },
     4,
     80,
     {}},
    {"CursorLeftStaysOnRowOne",
     [](TextScreen& s) {
         s.locate(1, 1);
         s.print("\x1d");
     },
     1,
     1,
     {}},
    {"CursorUpAndDownStopAtEdges",
     [](TextScreen& s) {
         s.locate(1, 4);
         s.print("\x1e");
         s.locate(24, 4);
         s.print("\x1f");
     },
     24,
     4,
     {}},
    {"CursorMovesNotOnRow25",
     [](TextScreen& s) {
         s.locate(25, 4);
         // Up and down do nothing on row 25, but the left code still works there and takes column
         // 4 to 3.
         s.print("\x1e\x1f\x1d");
     },
     25,
     3,
     {}},
    {"OtherControlCodesShowAsGlyphs",
     [](TextScreen& s) {
         s.locate(3, 1);
         s.print("\x01\x06\x08\x0e\x1b\x7f");
     },
     3,
     7,
     {{3, 1, 1}, {3, 2, 6}, {3, 3, 8}, {3, 4, 14}, {3, 5, 27}, {3, 6, 127}}},
    {"BellWritesNothing",
     [](TextScreen& s) {
         s.locate(3, 1);
         s.print("a\ab");
     },
     3,
     3,
     {{3, 1, 'a'}, {3, 2, 'b'}}},
    {"ClearFillsWithCurrentColors",
     [](TextScreen& s) {
         s.print("junk");
         s.setColors(Color{13}, Color{1}, Color{0});
         // Unlike the form feed, this blanks row 25 too.
         s.clear();
     },
     1,
     1,
     {{1, 1, 32, 13, 1}, {25, 80, 32, 13, 1}, {13, 40, 32, 13, 1}}},
    {"BlinkAndBackgroundFromColorValues",
     [](TextScreen& s) {
         // Foreground 30 is 16 + 14, which gives blink with colour 14; background 9 is 8 + 1 and
         // shows as 1.
         s.setColors(Color{30}, Color{9});
         s.print("b");
     },
     1,
     2,
     {{1, 1, 'b', 14, 1, true}}},
    {"LocateLastCellAccepted",
     [](TextScreen& s) {
         s.locate(25, 80);
         // Filling the very last cell must not scroll: the cursor just waits at column 81.
         s.print("e");
     },
     25,
     81,
     {{25, 80, 'e'}}},
};

class TextScreenCase : public testing::TestWithParam<ScreenCase> {};

TEST_P(TextScreenCase, LeavesCellsAndCursor) {
    const ScreenCase& screenCase = GetParam();
    TextScreen screen;
    screenCase.script(screen);
    EXPECT_EQ(screen.cursorRow(), screenCase.cursorRow);
    EXPECT_EQ(screen.cursorColumn(), screenCase.cursorColumn);
    for (const auto& expected : screenCase.cells) {
        const Cell& cell = screen.cell(expected.row, expected.column);
        // The trace lives until the end of the loop body, so a failed check names its own cell.
        SCOPED_TRACE("row " + std::to_string(expected.row) + " column " +
                     std::to_string(expected.column));
        EXPECT_EQ(cell.code, expected.code);
        if (expected.foreground >= 0) {
            EXPECT_EQ(cell.foreground, expected.foreground);
        }
        if (expected.background >= 0) {
            EXPECT_EQ(cell.background, expected.background);
        }
        EXPECT_EQ(cell.blink, expected.blink);
    }
}

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, TextScreenCase, testing::ValuesIn(screenCases),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(TextScreenColors, ValueLeftOutKeepsItsSetting) {
    TextScreen screen;
    screen.setColors(Color{13}, Color{0}, Color{9});
    screen.setColors(Color{14}, Color{0});
    EXPECT_EQ(screen.border(), 9);
    // An empty optional in first place keeps the foreground at 14 while the background changes.
    screen.setColors(std::nullopt, Color{3});
    EXPECT_EQ(screen.foreground(), 14);
    EXPECT_EQ(screen.background(), 3);
}

struct IllegalCall {
    std::string name;
    std::function<void(TextScreen&)> call;

    friend void PrintTo(const IllegalCall& testCase, std::ostream* out) { *out << testCase.name; }
};

class IllegalFunctionCall : public testing::TestWithParam<IllegalCall> {};

TEST_P(IllegalFunctionCall, EndsWithErrorFiveAndChangesNothing) {
    TextScreen screen;
    // These values differ from the arguments of the failing calls, so a partly applied call shows
    // up. Border16, for one, passes a valid foreground 7 before its bad border, and 3 must remain.
    screen.setColors(Color{3}, Color{2}, Color{1});
    screen.locate(4, 5);
    try {
        GetParam().call(screen);
        // FAIL returns from the test at once, so a call that raises nothing doesn't go on to the
        // checks below.
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& error) {
        EXPECT_EQ(error.errorNumber, 5);
    }
    EXPECT_EQ(screen.foreground(), 3);
    EXPECT_EQ(screen.background(), 2);
    EXPECT_EQ(screen.border(), 1);
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 5);
}

// Column 81 is a place the cursor can reach by printing, but locate refuses it as an argument.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, IllegalFunctionCall,
    testing::Values(
        IllegalCall{"Foreground32", [](TextScreen& s) { s.setColors(Color{32}, Color{0}); }},
        IllegalCall{"Background16", [](TextScreen& s) { s.setColors(Color{7}, Color{16}); }},
        IllegalCall{"Border16", [](TextScreen& s) { s.setColors(Color{7}, Color{0}, Color{16}); }},
        IllegalCall{"NegativeBackground", [](TextScreen& s) { s.setColors(Color{7}, Color{-1}); }},
        IllegalCall{"NoValue", [](TextScreen& s) { s.setColors(std::nullopt, std::nullopt); }},
        IllegalCall{"Row0", [](TextScreen& s) { s.locate(0, 1); }},
        IllegalCall{"Row26", [](TextScreen& s) { s.locate(26, 1); }},
        IllegalCall{"Column0", [](TextScreen& s) { s.locate(1, 0); }},
        IllegalCall{"Column81", [](TextScreen& s) { s.locate(1, 81); }},
        IllegalCall{"Glyph256", [](TextScreen& s) { s.print(glyph(256)); }}),
    [](const auto& testCase) { return testCase.param.name; });

class CollectingOutput : public TextOutput {
  public:
    // Appending copies the bytes, so the view need not outlive the call and the number of writes
    // makes no difference.
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

TEST(TextScreenStream, TextsGoToTheStreamWithCrLfAndFitRule) {
    CollectingOutput output;
    TextScreen screen(output);
    screen.setColors(Color{13}, Color{1});
    // Neither the colours nor this position put anything in the stream: the expected text starts
    // directly with "Main".
    screen.locate(5, 36);
    screen.printLine("Main");
    screen.print(repeat('a', 78));
    screen.print("bcd");  // does not fit in the stream's column 79: a line end first
    // A lone line feed and a lone carriage return each go out as CR LF, while tab and bell pass
    // unchanged.
    screen.printLine("x\ny\rz\t\a");
    screen.print(repeat('p', 100));  // no wrapping on a stream
    screen.print("");                // past the row's end, still no line end for an empty text
    // The expected text has just one line end between the run of p and the q.
    screen.printLine("");
    screen.print("q");  // but any character now starts a new line
    EXPECT_EQ(output.text, "Main\r\n" + repeat('a', 78) + "\r\nbcdx\r\ny\r\nz\t\a\r\n" +
                               repeat('p', 100) + "\r\nq");
    EXPECT_EQ(screen.cell(5, 36).code, 32) << "the grid stays untouched in stream mode";
}

// On a stream, a control code that the screen shows as a glyph goes as that glyph and takes one
// column, however many bytes its UTF-8 form has; the codes the screen acts on go as they are.
TEST(TextScreenStream, ControlCodesShownAsGlyphsGoAsTheirGlyphsOneColumnEach) {
    CollectingOutput output;
    TextScreen screen(output);
    screen.print(repeat('a', 70));
    // Each glyph takes three bytes in UTF-8. Counting bytes would put the column at 80 after this
    // text, and the seven b would no longer fit on the row.
    screen.print("\x1b\x01\x7f");  // columns 71 to 73
    screen.print(repeat('b', 7));  // fits in columns 74 to 80
    // The row is full at column 80, so a line end goes out before the first of these codes.
    screen.printLine("\a\t\v\f\x1c\x1d\x1e\x1f");
    // The explicit length keeps the leading NUL, which would otherwise end the string at once; it
    // goes out as a space.
    screen.printLine(std::string("\0\b\x0e\x1a", 4));
    EXPECT_EQ(output.text, repeat('a', 70) + "\u2190\u263A\u2302" + repeat('b', 7) +
                               "\r\n\a\t\v\f\x1c\x1d\x1e\x1f\r\n \u25D8\u266B\u2192\r\n");
}

TEST(TextScreenReport, WrapsAfterColumn80AndScrollsAllRowsKeepingColors) {
    TextScreen screen;
    screen.setColors(Color{7}, Color{1});
    screen.clear();
    screen.locate(25, 75);
    // Differs from the colours on the screen, so background 1 in the report's cells shows that
    // these current colours were not used.
    screen.setColors(Color{14}, Color{0});
    // Unlike print, this splits the text at the edge: a to f fill columns 75 to 80 and g wraps.
    // The wrap and the line end each scroll all 25 rows, so the first part ends on row 23, g on 24
    // and i on 25.
    screen.writeConsoleOutput("abcdefgh\r\nij");
    EXPECT_EQ(screen.cell(23, 75).code, 'a');
    EXPECT_EQ(screen.cell(23, 80).code, 'f');
    EXPECT_EQ(screen.cell(23, 80).background, 1) << "the report keeps the colours shown";
    EXPECT_EQ(screen.cell(24, 1).code, 'g');
    EXPECT_EQ(screen.cell(25, 1).code, 'i');
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 3);
}

}  // namespace
}  // namespace zarnobel
