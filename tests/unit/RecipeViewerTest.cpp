// RecipeViewer and pageBreakPrompt on the text screen: what stands on the screen each time a key
// is asked for, for scripted keys and small recipe files in a scratch working directory.
#include "recipes/RecipeViewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestSession.h"
#include "console/FatalError.h"
#include "console/ProgramEnd.h"
#include "recipes/ReadAhead.h"
#include "sound/TunePlayer.h"

namespace zarnobel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The rows that are not blank, trailing blanks dropped.
using Screen = std::map<int, std::string>;

// Rows and columns count from 1, and a blank row has no entry in the map, so an empty map means a
// blank screen.
Screen screenOf(const TextScreen& screen) {
    Screen rows;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        std::string text;
        for (int column = 1; column <= TextScreen::columns; ++column) {
            text += static_cast<char>(screen.cell(row, column).code);
        }
        // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) {
            rows[row] = text;
        }
    }
    return rows;
}

// An environment variable set for the length of a test.
class VariableSet {
  public:
    // Only the pointer to the name is kept, so the name must outlive the object, as a literal
    // does. The old value is copied, because setenv may invalidate what getenv returned.
    VariableSet(const char* name, const std::string& value) : name_(name) {
        if (const char* found = std::getenv(name)) {
            previous_ = found;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~VariableSet() {
        // A variable that was unset is removed again rather than left empty, since the two can
        // mean different things to a reader.
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would put the old value back before the test is over.
    VariableSet(const VariableSet&) = delete;
    VariableSet& operator=(const VariableSet&) = delete;

  private:
    const char* name_;
    std::optional<std::string> previous_;
};

// The working directory and the environment belong to the whole process, so tests with this
// fixture cannot run side by side in one process.
class InScratchDirectory : public testing::Test {
  protected:
    InScratchDirectory() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "recipe-viewer-XXXXXX").string();
        directory_ = mkdtemp(pattern.data());
        fs::current_path(directory_);
        // Only the working directory: no data folder holds recipes, installed ones included.
        userData_.emplace("XDG_DATA_HOME", (directory_ / "no-user-data").string());
        // The folders named here are never created. The variables are set with emplace because the
        // scratch path is known only once the constructor body runs.
        systemData_.emplace("XDG_DATA_DIRS", (directory_ / "no-system-data").string());
    }
    ~InScratchDirectory() override {
        // The test moves out before its directory is removed. The variables get their old values
        // after this body, when the members are destroyed.
        fs::current_path(previous_);
        fs::remove_all(directory_);
    }
    static void writeRecipes(const std::string& bytes) {
        // The relative name lands in the scratch directory, which is the working directory by now.
        std::ofstream("recipe.lst", std::ios::binary | std::ios::trunc) << bytes;
    }
    // One visit with the keys; false when the keys ran out before the viewer returned.
    bool visit(std::vector<std::optional<std::string>> keys) {
        run_.display.script(std::move(keys));
        // The display keeps the snapshots of earlier visits, so the position where this visit's
        // begin is noted first.
        firstSnapshot_ = run_.display.snapshots().size();
        try {
            RecipeViewer(run_.console());
        } catch (const ProgramEnd&) {
            // ProgramEnd is the only exception turned into a result; a FatalErrorRaised goes on to
            // the test, as MissingFileFailsOnAClearedScreen needs.
            return false;
        }
        // Keys left over also give false, so a true result shows that the viewer asked for exactly
        // the scripted keys.
        return run_.display.allTaken();
    }
    // The screen at each poll.
    std::vector<Screen> screens() const {
        std::vector<Screen> shown;
        const std::vector<TextScreen>& snapshots = run_.display.snapshots();
        for (std::size_t at = firstSnapshot_; at < snapshots.size(); ++at) {
            shown.push_back(screenOf(snapshots[at]));
        }
        return shown;
    }

    TestSession run_;
    // Refers into run_, so it has to be declared after it.
    TextScreen& screen_ = run_.screen();
    std::size_t firstSnapshot_ = 0;  // where the latest visit's snapshots begin

  private:
    fs::path previous_;
    fs::path directory_;
    std::optional<VariableSet> userData_;
    std::optional<VariableSet> systemData_;
};

// The 19 blanks put the prompt's first letter in column 20. It is 41 characters long and so ends
// in column 60.
const std::string breakRow = std::string(19, ' ') + "Press any key to continue or 'Q' to quit:";
const std::string endRow = std::string(25, ' ') + "Press any old key to continue:";

// A key of nullopt is a poll that finds nothing typed. Such a poll has its entry in screens as
// well, so the two lists are equally long.
struct PagingCase {
    const char* name;
    std::string bytes;
    std::vector<std::optional<std::string>> keys;
    std::vector<Screen> screens;  // at each key asked for
};

void PrintTo(const PagingCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// In "two pages", A and B stand above the break prompt, the space clears them, and C starts again
// in row 1 above the end prompt. After q or Q there is no end prompt, hence no further screen. The
// near miss "~ " appears as "~" only because screenOf drops trailing blanks. Keys such as "\0H"s
// are two characters long and need the s suffix to keep the NUL.
const PagingCase pagingCases[] = {
    {"empty file", "", {" "}, {{{23, endRow}}}},
    {"Ctrl-Z first",
     "\x1A"
     "A\r\n",
     {" "},
     {{{23, endRow}}}},
    {"two pages",
     "A\r\nB\r\n~\r\nC\r\n",
     {" ", " "},
     {{{1, "A"}, {2, "B"}, {23, breakRow}}, {{1, "C"}, {23, endRow}}}},
    {"page break first", "~\r\nA\r\n", {"x", " "}, {{{23, breakRow}}, {{1, "A"}, {23, endRow}}}},
    {"page break last", "A\r\n~\r\n", {"x", " "}, {{{1, "A"}, {23, breakRow}}, {{23, endRow}}}},
    {"two page breaks in a row",
     "A\r\n~\r\n~\r\nB",
     {" ", " ", " "},
     {{{1, "A"}, {23, breakRow}}, {{23, breakRow}}, {{1, "B"}, {23, endRow}}}},
    {"near misses are printed",
     "~~\r\n ~\r\n~ \r\n\r\nend",
     {" "},
     {{{1, "~~"}, {2, " ~"}, {3, "~"}, {5, "end"}, {23, endRow}}}},
    {"q quits at once", "A\r\n~\r\nB\r\n", {"q"}, {{{1, "A"}, {23, breakRow}}}},
    {"Q quits at once",
     "A\r\n~\r\nB\r\n~\r\nC",
     {" ", "Q"},
     {{{1, "A"}, {23, breakRow}}, {{1, "B"}, {23, breakRow}}}},
    {"other keys continue",
     "~\r\n~\r\n~\r\n~\r\n~\r\nA",
     {"\r", "\x1B", "\0H"s, "\0;"s, "7", " "},
     {{{23, breakRow}},
      {{23, breakRow}},
      {{23, breakRow}},
      {{23, breakRow}},
      {{23, breakRow}},
      {{1, "A"}, {23, endRow}}}},
    {"prompt drawn again after an empty poll",
     "A\r\n~\r\nB",
     {std::nullopt, std::nullopt, " ", " "},
     {{{1, "A"}, {23, breakRow}},
      {{1, "A"}, {23, breakRow}},
      {{1, "A"}, {23, breakRow}},
      {{1, "B"}, {23, endRow}}}},
};

class Paging : public InScratchDirectory, public testing::WithParamInterface<PagingCase> {};

TEST_P(Paging, ShowsEachPageAndItsPrompt) {
    writeRecipes(GetParam().bytes);
    EXPECT_TRUE(visit(GetParam().keys));
    EXPECT_EQ(screens(), GetParam().screens);
}

INSTANTIATE_TEST_SUITE_P(RecipeViewer, Paging, testing::ValuesIn(pagingCases),
                         caseName<PagingCase>);

std::string times(const std::string& text, int count) {
    std::string repeated;
    for (int time = 0; time < count; ++time) {
        repeated += text;
    }
    return repeated;
}

// A file of code page 437 is shown byte for byte; one that a current editor saved as UTF-8 is
// shown character by character, in the glyphs of the code page or the nearest ones. The first line
// beyond ASCII decides; lines, page breaks and the wrap at column 80 stay as they are.
const PagingCase encodingCases[] = {
    {"UTF-8",
     "Caf\xC3\xA9 Stout \xE2\x80\x93 50\xC2\xB0"
     "F\r\n",
     {" "},
     {{{1,
        "Caf\x82 Stout - 50\xF8"
        "F"},
       {23, endRow}}}},
    {"UTF-8 wraps by characters",
     times("\xC3\xA9", 80) + "\r\nend",
     {" "},
     {{{1, std::string(80, '\x82')}, {2, "end"}, {23, endRow}}}},
    {"UTF-8 across a page break",
     "\xC3\xA9\r\n~\r\n\xE2\x95\x94\xE2\x94\x81\r\n",
     {" ", " "},
     {{{1, "\x82"}, {23, breakRow}}, {{1, "\xC9\xC4"}, {23, endRow}}}},
    {"UTF-8 pictures of control codes act on nothing",
     "\xE2\x80\xA2\xE2\x97\x8B\xE2\x99\xAA\xE2\x98\xBA\r\n",
     {" "},
     {{{1, "\xF9o\x0E\x01"}, {23, endRow}}}},
    {"UTF-8 byte order mark and combining marks take no cell, others show as ?",
     "\xEF\xBB\xBF"
     "e\xCC\x81!\xE6\xBC\xA2\r\n",
     {" "},
     {{{1, "e!?"}, {23, endRow}}}},
    {"UTF-8 then a line that is not",
     "\xC3\xA9\r\n\xE9t\xE9\r\n",
     {" "},
     {{{1, "\x82"}, {2, "\xE9t\xE9"}, {23, endRow}}}},
    {"Latin-1 byte for byte", "Caf\xE9 \xB0\r\n", {" "}, {{{1, "Caf\xE9 \xB0"}, {23, endRow}}}},
    {"code page 437 byte for byte",
     "\xC9\xCD\xBB\r\nCaf\x82\r\n",
     {" "},
     {{{1, "\xC9\xCD\xBB"}, {2, "Caf\x82"}, {23, endRow}}}},
    {"code page 437 first stays byte for byte",
     "\xC9\xCD\r\n\xC3\xA9\r\n",
     {" "},
     {{{1, "\xC9\xCD"}, {2, "\xC3\xA9"}, {23, endRow}}}},
    {"overlong UTF-8 is not UTF-8",
     "\xC0\xAF\xE0\x80\xAF\r\n",
     {" "},
     {{{1, "\xC0\xAF\xE0\x80\xAF"}, {23, endRow}}}},
};

INSTANTIATE_TEST_SUITE_P(RecipeEncoding, Paging, testing::ValuesIn(encodingCases),
                         caseName<PagingCase>);

using RecipeViewerTest = InScratchDirectory;

TEST_F(RecipeViewerTest, PromptLeavesTheRestOfAFullRow23) {
    std::string bytes;
    for (int line = 1; line <= 22; ++line) {
        bytes += "line " + std::to_string(line) + "\r\n";
    }
    const std::string full(80, 'x');
    // The full line is the 23rd, so it stands in the prompt's own row, and filling its last column
    // must not scroll the screen.
    writeRecipes(bytes + full + "\r\n~\r\n");
    EXPECT_TRUE(visit({" ", " "}));
    const Screen atBreak = screens().at(0);
    EXPECT_EQ(atBreak.at(1), "line 1");
    // 19 x's before the prompt, its 41 characters and 20 x's after it make up the 80 columns.
    EXPECT_EQ(atBreak.at(23), std::string(19, 'x') + breakRow.substr(19) + std::string(20, 'x'));
}

TEST_F(RecipeViewerTest, ColoursOfTextPromptAndNextPage) {
    writeRecipes("A\r\n~\r\nB\r\n");
    // Colours that differ from the viewer's own make it visible that it sets them itself.
    screen_.setColors(Color{13}, Color{1}, Color{9});
    EXPECT_TRUE(visit({" ", " "}));
    // The prompt was drawn in 15 on 0, and the next page went back to 7 on 0, border 0.
    EXPECT_EQ(screen_.cell(1, 1), (Cell{'B', 7, 0, false}));
    EXPECT_EQ(screen_.border(), 0);
    writeRecipes("A\r\n~\r\n");
    // Leaving at the break keeps the prompt on the screen, so its colours can be checked.
    EXPECT_TRUE(visit({"q"}));
    EXPECT_EQ(screen_.cell(1, 1), (Cell{'A', 7, 0, false}));
    EXPECT_EQ(screen_.cell(23, 20), (Cell{'P', 15, 0, false}));
    // The prompt colours only its own cells; the one just before it keeps the text's colours.
    EXPECT_EQ(screen_.cell(23, 19), (Cell{' ', 7, 0, false}));
}

TEST_F(RecipeViewerTest, EveryVisitReadsTheFileAfresh) {
    writeRecipes("first\r\n~\r\nsecond\r\n");
    EXPECT_TRUE(visit({"q"}));
    // The second visit also has to start at the first page, not after the break where the first
    // one left.
    EXPECT_TRUE(visit({"q"}));
    EXPECT_EQ(screens().at(0).at(1), "first");
    writeRecipes("changed\r\n");
    EXPECT_TRUE(visit({" "}));
    EXPECT_EQ(screens().at(0).at(1), "changed");
}

TEST_F(RecipeViewerTest, FindsTheFileInOtherLetterCase) {
    // Written directly, because writeRecipes always uses the lower-case name.
    std::ofstream("Recipe.LST", std::ios::binary) << "found\r\n";
    EXPECT_TRUE(visit({" "}));
    EXPECT_EQ(screens().at(0).at(1), "found");
}

// A read that would wait waits for the file together with the keys: Q or q typed then leaves the
// listing as at a page break, any other key waits for the next prompt.
TEST_F(RecipeViewerTest, KeysTypedWhileAReadWaits) {
    writeRecipes("A\r\n~\r\nB\r\n");
    run_.display.stalledFileLooks = 2;
    run_.display.typedDuringFileWaits = {"q"};
    // No key is scripted, so the visit can succeed only if the q typed during the wait ends it.
    EXPECT_TRUE(visit({}));
    EXPECT_TRUE(screens().empty()) << "no prompt after a q";
    // Shows that a read really waited; without this the test could pass without reaching the case
    // it is about.
    EXPECT_GT(run_.display.fileWaits(), 0);

    run_.display.stalledFileLooks = 2;
    run_.display.typedDuringFileWaits = {" "};
    EXPECT_TRUE(visit({" "})) << "one key for the page break, one for the end";
    // The viewer returns without clearing, so the last page can still be read off the screen.
    EXPECT_EQ(screenOf(screen_), (Screen{{1, "B"}, {23, endRow}}));
}

// A file that never makes a read wait (four chunks of the read-ahead, no page break): a Q or q
// typed leaves it between two chunks, with the keys typed before it; a Q typed before the first
// read was meant for a page break, and there is no other key.
struct NeverWaitingCase {
    const char* name;
    std::vector<std::string> typedAtEachRead;
    bool left;  // else listed to the end, whose prompt the first key answers
};

void PrintTo(const NeverWaitingCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

const NeverWaitingCase neverWaitingCases[] = {
    {"QAtTheSecondRead", {"", "q"}, true},
    {"CapitalQAtTheThirdRead", {"", "", "Q"}, true},
    {"QAfterOtherKeys", {"\x1b", "\x03", "q"}, true},
    {"QBeforeTheFirstReadLeavesAtTheSecond", {"q"}, true},
    {"NoQ", {"x", "\x1b"}, false},
};

class NeverWaitingFile : public RecipeViewerTest,
                         public testing::WithParamInterface<NeverWaitingCase> {};

TEST_P(NeverWaitingFile, QLeavesBetweenChunks) {
    const NeverWaitingCase& test = GetParam();
    std::string bytes;
    while (bytes.size() < 3 * ReadAhead::defaultCapacity + 100) {
        bytes += "brew\r\n";
    }
    writeRecipes(bytes);
    run_.display.typedDuringFileWaits = test.typedAtEachRead;
    EXPECT_TRUE(visit({}));
    EXPECT_GE(run_.display.fileWaits(), 2);
    EXPECT_EQ(rowText(screen_, 23, 26, endRow.size() - 25) == endRow.substr(25), !test.left)
        << "the end's prompt";
}

INSTANTIATE_TEST_SUITE_P(RecipeViewer, NeverWaitingFile, testing::ValuesIn(neverWaitingCases),
                         caseName<NeverWaitingCase>);

TEST_F(RecipeViewerTest, TheClearedScreenIsShownBeforeTheFirstRead) {
    writeRecipes("A\r\n");
    // Text from before the visit makes a missing clear visible in the first screen shown.
    screen_.printLine("the main menu");
    std::vector<Screen> shown;
    run_.display.onShow = [&](const TextScreen& screen) { shown.push_back(screenOf(screen)); };
    EXPECT_TRUE(visit({" "}));
    // The callback refers to a local variable and must not stay on the display.
    run_.display.onShow = nullptr;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), Screen{});
}

// A file that has more at once leaves a typed-ahead Q for the first page break.
TEST_F(RecipeViewerTest, AQTypedAheadWaitsForThePageBreakWhereNoReadWaits) {
    // Nothing stalls the file here, in contrast to the test with waiting reads, so the q is taken
    // at the break and page A stays up with its prompt.
    writeRecipes("A\r\n~\r\nB\r\n");
    run_.display.typedDuringFileWaits = {"q"};
    EXPECT_TRUE(visit({}));
    EXPECT_EQ(screenOf(screen_), (Screen{{1, "A"}, {23, breakRow}}));
}

TEST_F(RecipeViewerTest, ACloseWhileAReadWaitsEndsTheProgram) {
    writeRecipes("A\r\n");
    // The close comes up as ProgramEnd, which passes through the viewer and is turned into false
    // by visit.
    run_.display.closeAtNextLook = true;
    EXPECT_FALSE(visit({" "}));
}

TEST_F(RecipeViewerTest, MissingFileFailsOnAClearedScreen) {
    screen_.setColors(Color{13}, Color{1}, Color{9});
    screen_.printLine("old text");
    try {
        // No recipe file was written, so opening it fails with 53 before any key is asked for.
        visit({});
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& error) {
        EXPECT_EQ(error.errorNumber, 53);
    }
    // The clearing, the change to 7 on 0 and the cursor's move to the top left all come before the
    // failing open, so whatever is printed next starts on an empty screen.
    EXPECT_EQ(screenOf(screen_), Screen{});
    EXPECT_EQ(screen_.cell(1, 1), (Cell{' ', 7, 0, false}));
    EXPECT_EQ(screen_.cursorRow(), 1);
    EXPECT_EQ(screen_.cursorColumn(), 1);
}

}  // namespace
}  // namespace zarnobel
