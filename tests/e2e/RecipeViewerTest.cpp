// The recipe section through the real program: paging a fixture recipe.lst in a terminal, quitting
// at a page break, the empty and the missing file, the data folders it is also looked for in, a
// file named by --recipes, a directory in its place, terminal sequences in the file shown as
// glyphs, the shipped recipes, and the byte stream when keys come from a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "StreamRun.h"
#include "TerminalHarness.h"
#include "WavAnalysis.h"

namespace zarnobel::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::string_view breakPrompt = "Press any key to continue or 'Q' to quit:";
constexpr std::string_view anyKeyPrompt = "Press any old key to continue:";
constexpr int lightGrey = 7;
constexpr int brightWhite = 15;

// A run of cells that identifies a screen, in one foreground colour.
struct Shows {
    int row;
    int column;
    std::string text;
    int foreground;
};

// The number of cells a UTF-8 text takes: one a character.
int cellCount(std::string_view utf8) {
    int count = 0;
    for (const char byte : utf8) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

bool showsAll(const TerminalHarness& harness, const std::vector<Shows>& screen) {
    for (const Shows& expected : screen) {
        const int length = cellCount(expected.text);
        if (harness.textAt(expected.row, expected.column, length) != expected.text) {
            return false;
        }
        // A blank shows no foreground, so the terminal may hold any there.
        for (int column = expected.column; column < expected.column + length; ++column) {
            const ScreenCell cell = harness.cell(expected.row, column);
            if (cell.character != U' ' && cell.foreground.cga != expected.foreground) {
                return false;
            }
        }
    }
    return true;
}

bool rowsBlank(const TerminalHarness& harness, int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        if (harness.textAt(row, 1, 80) != std::string(80, ' ')) {
            return false;
        }
    }
    return true;
}

// Bytes as the cells show them: UTF-8 of glyphs given as code page 437 characters.
const std::string escapeGlyph = "\xE2\x86\x90";  // code 27
const std::string centGlyph = "\xC2\xA2";        // code 155
const std::string noteGlyph = "\xE2\x99\xAB";    // code 14
const std::string sunGlyph = "\xE2\x98\xBC";     // code 15

class RecipesInTerminal : public testing::Test {
  protected:
    // Starts the program and goes from the title screen through the main menu into recipes.
    void enterRecipes(const LaunchOptions& options = {}) {
        harness_.start(options);
        ASSERT_TRUE(harness_.waitForText(2, 19, "Zarnobel By: "));
        harness_.send("x");
        ASSERT_TRUE(waitForMainMenu());
        harness_.send("3");
    }
    bool waitForMainMenu() {
        return waitForScreen({{5, 36, "Main Menu", 13}, {16, 35, "Choose One:", 14}}, "main menu");
    }
    // Before start(): the program's sound goes into a recording the test can wait on.
    void recordSound() { harness_.writeHomeFile(".asoundrc", test::soundRecordedInto(wavPath())); }
    std::string wavPath() const { return (harness_.homeDirectory() / "OUT.wav").string(); }
    // The menu tune has ended: its last note, F (1397 Hz), then more silence than its gap.
    bool waitForTheMenuTunesEnd() {
        return harness_.waitFor(
            [&] { return wav::silentAfterToneNear(wavPath(), 1'193'180.0 / 854, 0.02); },
            defaultTimeout, "the menu tune's end");
    }
    bool waitForScreen(const std::vector<Shows>& screen, std::string_view name) {
        return harness_.waitFor([&] { return showsAll(harness_, screen); }, defaultTimeout, name);
    }
    // A page: its first lines from row 1 and a prompt on row 23.
    bool waitForPage(const std::vector<std::string>& lines, bool last) {
        std::vector<Shows> screen;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            screen.push_back({static_cast<int>(index) + 1, 1, lines[index], lightGrey});
        }
        screen.push_back(last ? Shows{23, 26, std::string(anyKeyPrompt), brightWhite}
                              : Shows{23, 20, std::string(breakPrompt), brightWhite});
        return waitForScreen(screen, lines.empty() ? "an empty page" : lines.front());
    }
    // Keys until the program ends: the fatal report waits a little before it takes a key.
    std::optional<int> pressKeysUntilExit() {
        for (int attempt = 0; attempt < 100 && harness_.isRunning(); ++attempt) {
            harness_.send("k");
            harness_.readFor(100ms);
        }
        return harness_.waitExit();
    }
    void expectFatalReport(std::string_view message, int errorNumber) {
        const std::string report = std::string(message) + " in module ZARNOBEL at address ";
        ASSERT_TRUE(harness_.waitForText(4, 1, "Hit any key to return to system"));
        EXPECT_EQ(harness_.textAt(2, 1, static_cast<int>(report.size())), report);
        EXPECT_TRUE(std::regex_match(harness_.textAt(2, static_cast<int>(report.size()) + 1, 9),
                                     std::regex("[0-9A-F]{4}:[0-9A-F]{4}")));
        EXPECT_TRUE(rowsBlank(harness_, 1, 1));
        EXPECT_TRUE(rowsBlank(harness_, 3, 3));
        EXPECT_EQ(pressKeysUntilExit(), errorNumber);
        EXPECT_EQ(harness_.terminalSettingsChanges(), "");
        EXPECT_TRUE(harness_.cursorVisible());
    }

    TerminalHarness harness_;
};

TEST_F(RecipesInTerminal, PagesAtPageBreaksAndReturnsToTheMenu) {
    harness_.writeFile("recipe.lst", "Pale ale\r\n\r\nmalt\r\n~\r\nStout\r\n~~\r\nend");
    enterRecipes();
    ASSERT_TRUE(waitForPage({"Pale ale", "", "malt"}, false));
    EXPECT_TRUE(rowsBlank(harness_, 4, 22));
    harness_.send("\x1B[A");  // Up continues like any other key
    ASSERT_TRUE(waitForPage({"Stout", "~~", "end"}, true));
    EXPECT_TRUE(rowsBlank(harness_, 4, 22));
    harness_.send(" ");
    ASSERT_TRUE(waitForMainMenu());
    harness_.send("6");
    EXPECT_EQ(harness_.waitExit(), 0);
}

TEST_F(RecipesInTerminal, QuitsAtAPageBreakAndStartsAfreshNextTime) {
    harness_.writeFile("recipe.lst", "first\r\n~\r\nsecond\r\n");
    enterRecipes();
    ASSERT_TRUE(waitForPage({"first"}, false));
    harness_.send("q");
    ASSERT_TRUE(waitForMainMenu());
    EXPECT_EQ(harness_.screenText().find("second"), std::string::npos);
    harness_.writeFile("recipe.lst", "changed\r\n~\r\nsecond\r\n");
    harness_.send("3");
    ASSERT_TRUE(waitForPage({"changed"}, false));
    harness_.send("Q");
    ASSERT_TRUE(waitForMainMenu());
    harness_.send("3");
    ASSERT_TRUE(waitForPage({"changed"}, false));
    harness_.send("\r");
    ASSERT_TRUE(waitForPage({"second"}, true));
    harness_.send("6");  // ends the any-key wait only
    ASSERT_TRUE(waitForMainMenu());
    harness_.send("6");
    EXPECT_EQ(harness_.waitExit(), 0);
}

TEST_F(RecipesInTerminal, EmptyFileShowsTheAnyKeyPromptOnACleanScreen) {
    harness_.writeFile("recipe.lst", "");
    enterRecipes();
    ASSERT_TRUE(waitForPage({}, true));
    EXPECT_TRUE(rowsBlank(harness_, 1, 22));
    harness_.send(" ");
    ASSERT_TRUE(waitForMainMenu());
}

TEST_F(RecipesInTerminal, MissingFileEndsWithFileNotFound) {
    enterRecipes();
    expectFatalReport("File not found", 53);
}

// A key typed before the report is shown does not answer it: the user must see it first.
TEST_F(RecipesInTerminal, KeysTypedAheadDoNotAnswerTheReport) {
    recordSound();
    harness_.start();
    ASSERT_TRUE(harness_.waitForText(2, 19, "Zarnobel By: "));
    harness_.send("x");
    ASSERT_TRUE(waitForMainMenu());
    ASSERT_TRUE(waitForTheMenuTunesEnd());  // so that the "3" is read alone
    harness_.send("3");
    // While the accept tune plays its first note, C (523 Hz), well before the report.
    ASSERT_TRUE(harness_.waitFor(
        [&] {
            const auto sounds = wav::segmentsSoFar(wavPath());
            return !sounds.empty() && sounds.back().tone &&
                   std::abs(sounds.back().frequency - 1'193'180.0 / 2281) < 5;
        },
        defaultTimeout, "the accept tune"));
    harness_.send("kkk");
    ASSERT_TRUE(harness_.waitForText(4, 1, "Hit any key to return to system"));
    harness_.readFor(500ms);
    EXPECT_TRUE(harness_.isRunning());
    harness_.send("k");
    EXPECT_EQ(harness_.waitExit(), 53);
}

// Not in the working directory: the user's data folder, then each system data folder in order;
// a relative folder in XDG_DATA_DIRS counts for nothing.
TEST_F(RecipesInTerminal, FoundInTheDataFoldersWhenNotInTheWorkingDirectory) {
    harness_.writeHomeFile(".local/share/zarnobel/recipe.lst", "from the home\r\n");
    enterRecipes();
    ASSERT_TRUE(waitForPage({"from the home"}, true));
    harness_.send(" ");
    ASSERT_TRUE(waitForMainMenu());

    TerminalHarness systemRun;
    const fs::path first = systemRun.homeDirectory() / "first";
    const fs::path second = systemRun.homeDirectory() / "second";
    systemRun.writeHomeFile("second/zarnobel/recipe.lst", "from the second\r\n");
    systemRun.writeFile("zarnobel/recipe.lst", "from a relative folder\r\n");
    systemRun.writeHomeFile("first/zarnobel/readme", "");
    LaunchOptions options;
    options.environment["XDG_DATA_DIRS"] = ".:" + first.string() + ":" + second.string();
    systemRun.start(options);
    ASSERT_TRUE(systemRun.waitForText(2, 19, "Zarnobel By: "));
    systemRun.send("x");
    ASSERT_TRUE(systemRun.waitForText(16, 35, "Choose One:"));
    systemRun.send("3");
    ASSERT_TRUE(systemRun.waitForText(1, 1, "from the second"));
    systemRun.send(" 6");
    EXPECT_EQ(systemRun.waitExit(), 0);
}

// --recipes names the file to read in place of the lookup, afresh at every visit, with the
// same refusals as recipe.lst.
TEST_F(RecipesInTerminal, NamedFileIsReadAfreshAtEveryVisit) {
    harness_.writeFile("recipe.lst", "the working directory's\r\n");
    harness_.writeFile("mine.txt", "first\r\n");
    enterRecipes({.arguments = {"--recipes", "mine.txt"}});
    ASSERT_TRUE(waitForPage({"first"}, true));
    harness_.writeFile("mine.txt", "second\r\n");
    harness_.send(" ");
    ASSERT_TRUE(waitForMainMenu());
    harness_.send("3");
    ASSERT_TRUE(waitForPage({"second"}, true));
}

struct NamedFileCase {
    const char* name;
    std::string argument;
    std::string_view message;
    int errorNumber;
};

void PrintTo(const NamedFileCase& namedFile, std::ostream* out) {
    *out << namedFile.name;
}

class NamedRecipes : public RecipesInTerminal, public testing::WithParamInterface<NamedFileCase> {};

TEST_P(NamedRecipes, FailsAsRecipeLstWould) {
    harness_.writeFile("recipe.lst", "not to be read\r\n");
    harness_.makeDirectory("folder");
    enterRecipes({.arguments = {"--recipes=" + GetParam().argument}});
    expectFatalReport(GetParam().message, GetParam().errorNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Given, NamedRecipes,
    testing::Values(NamedFileCase{"Missing", "missing.lst", "File not found", 53},
                    NamedFileCase{"Device", "/dev/zero", "Path/File access error", 75},
                    NamedFileCase{"Directory", "folder", "Path/File access error", 75}),
    [](const auto& namedFile) { return std::string(namedFile.param.name); });

TEST_F(RecipesInTerminal, DirectoryInPlaceOfTheFileIsAnAccessError) {
    harness_.makeDirectory("recipe.lst");
    enterRecipes();
    expectFatalReport("Path/File access error", 75);
}

TEST_F(RecipesInTerminal, FileWeMayNotReadIsAnAccessError) {
    harness_.writeFile("recipe.lst", "a\r\n");
    harness_.setMode("recipe.lst", fs::perms::none);
    enterRecipes({.obeyFileModes = true});
    expectFatalReport("Path/File access error", 75);
}

// Only a regular file or a FIFO is read: a device in the file's place would never end
// (/dev/zero), end at once (/dev/null) or read the keys typed (/dev/tty). It is refused as an
// access, before it is opened.
class DeviceAsRecipes : public RecipesInTerminal,
                        public testing::WithParamInterface<const char*> {};

TEST_P(DeviceAsRecipes, IsAnAccessError) {
    fs::create_symlink(GetParam(), harness_.workDirectory() / "recipe.lst");
    enterRecipes();
    expectFatalReport("Path/File access error", 75);
}

INSTANTIATE_TEST_SUITE_P(LinkedTo, DeviceAsRecipes,
                         testing::Values("/dev/zero", "/dev/null", "/dev/tty"),
                         [](const auto& device) {
                             return fs::path(device.param).filename().string();
                         });

TEST_F(RecipesInTerminal, FifoIsReadAsTheFile) {
    const fs::path fifo = harness_.workDirectory() / "recipe.lst";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::signal(SIGPIPE, SIG_IGN);  // should the program have ended without reading
    enterRecipes();
    // The writer waits for the program to open its end: a FIFO without a writer reads as empty.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        const std::string_view lines = "Stout\r\nPorter\r\n";
        EXPECT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        ::close(fd);
    });
    EXPECT_TRUE(waitForPage({"Stout", "Porter"}, true));
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // if it never did
    writer.join();
    ::close(unblock);
    harness_.send(" ");
    EXPECT_TRUE(waitForMainMenu());
}

// A FIFO whose writer stalls: the cleared screen is shown at once, not the main menu, and Q
// leaves the listing as at a page break, while the read still waits.
TEST_F(RecipesInTerminal, StalledFifoShowsTheClearedScreenAndQLeaves) {
    const fs::path fifo = harness_.workDirectory() / "recipe.lst";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A writer that opens its end and writes nothing until the test ends.
    const int stalled = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(stalled, 0);
    enterRecipes();
    EXPECT_TRUE(harness_.waitFor([&] { return rowsBlank(harness_, 1, 25); }, defaultTimeout,
                                 "the cleared screen"));
    harness_.send("Q");
    EXPECT_TRUE(waitForMainMenu());
    harness_.send("6");
    EXPECT_EQ(harness_.waitExit(), 0);
    ::close(stalled);
}

// A listing that never ends, or takes a minute: a FIFO whose writer writes without a pause, or
// an 8 GB sparse file of NULs after its first line. Q or q leaves it at once all the same.
struct EndlessListingCase {
    const char* name;
    bool fifo;  // else the sparse file
    const char* keys;
};

void PrintTo(const EndlessListingCase& listing, std::ostream* out) {
    *out << listing.name;
}

class EndlessListing : public RecipesInTerminal,
                       public testing::WithParamInterface<EndlessListingCase> {};

TEST_P(EndlessListing, QLeavesAtOnce) {
    const EndlessListingCase& listing = GetParam();
    const fs::path file = harness_.workDirectory() / "recipe.lst";
    std::atomic<bool> writing = true;
    std::thread writer;
    if (listing.fifo) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        ::signal(SIGPIPE, SIG_IGN);  // the program closes its end as it leaves
        writer = std::thread([&] {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            // A pipe that holds many of the program's reads, so that no read ever finds it empty.
            ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
            std::string lines;
            while (lines.size() < std::size_t{64} << 10) {
                lines += "brew\r\n";
            }
            while (writing && ::write(fd, lines.data(), lines.size()) > 0) {
            }
            ::close(fd);
        });
    } else {
        harness_.writeFile("recipe.lst", "brew\r\n");
        fs::resize_file(file, std::uintmax_t{8} << 30);  // sparse
    }
    enterRecipes();
    EXPECT_TRUE(harness_.waitFor([&] { return harness_.textAt(1, 1, 4) == "brew"; }, defaultTimeout,
                                 "the listing"));
    harness_.send(listing.keys);
    EXPECT_TRUE(waitForMainMenu());
    harness_.send("6");
    EXPECT_EQ(harness_.waitExit(), 0);
    writing = false;
    if (writer.joinable()) {
        const int unblock = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        ::close(unblock);
    }
}

const EndlessListingCase endlessListings[] = {
    {"FifoFedWithoutPauseQ", true, "q"},
    {"FifoFedWithoutPauseCapitalQ", true, "Q"},
    {"FifoFedWithoutPauseEscapeCtrlCThenQ", true, "\x1b\x03q"},
    {"HugeSparseFileQ", false, "q"},
    {"HugeSparseFileCapitalQ", false, "Q"},
};

INSTANTIATE_TEST_SUITE_P(RecipesInTerminal, EndlessListing, testing::ValuesIn(endlessListings),
                         [](const auto& listing) { return std::string(listing.param.name); });

// A huge file shows the cleared screen and the lines so far while it is still being read (the
// program holds it open), after the accept tune that the key "3" plays first. 200 MB of zeros
// after the first line, all dropped as NULs, take seconds to read.
TEST_F(RecipesInTerminal, HugeFileShowsItsLinesWhileItIsRead) {
    harness_.writeFile("recipe.lst", "Pale ale\r\n");
    fs::resize_file(harness_.workDirectory() / "recipe.lst", 200u << 20);  // sparse
    recordSound();
    harness_.start();
    ASSERT_TRUE(harness_.waitForText(2, 19, "Zarnobel By: "));
    harness_.send("x");
    ASSERT_TRUE(waitForMainMenu());
    ASSERT_TRUE(waitForTheMenuTunesEnd());  // so that the "3" is read at once
    harness_.send("3");
    const auto anyKeyShown = [&] {
        return harness_.textAt(23, 26, cellCount(anyKeyPrompt)) == anyKeyPrompt;
    };
    const auto firstLineAlone = [&] {
        return harness_.textAt(1, 1, 9) == "Pale ale " && harness_.textAt(5, 36, 9) != "Main Menu";
    };
    ASSERT_TRUE(harness_.waitFor(firstLineAlone, defaultTimeout, "the first line while reading"));
    EXPECT_TRUE(holdsOpen(harness_.processId(), harness_.workDirectory() / "recipe.lst"))
        << "the screen came only after the read";
    EXPECT_FALSE(anyKeyShown());
    harness_.readFor(200ms);
    EXPECT_FALSE(anyKeyShown()) << "the file is still being read";
    // Reading on to the end takes seconds, and minutes under the sanitizers; an end signal in
    // the middle of the read gives the terminal back all the same.
    harness_.signal(SIGTERM);
    EXPECT_EQ(harness_.waitExit(), 128 + SIGTERM);
    EXPECT_EQ(harness_.terminalSettingsChanges(), "");
    EXPECT_TRUE(harness_.cursorVisible());
}

TEST_F(RecipesInTerminal, TerminalSequencesInTheFileShowAsGlyphs) {
    harness_.writeFile("recipe.lst",
                       "before\r\n"
                       "\x1B[2J\x1B[31mred\x1B[0m\x1B[?25h\r\n"
                       "\x1B]0;pwned\x07title\r\n"
                       "\x9B"
                       "2J\x1B"
                       "c\x0E\x0F\x1B[?1049h\r\n"
                       "after\r\n");
    enterRecipes();
    const std::string e = escapeGlyph;
    const std::vector<Shows> page = {
        {1, 1, "before", lightGrey},
        {2, 1, e + "[2J" + e + "[31mred" + e + "[0m" + e + "[?25h", lightGrey},
        {3, 1, e + "]0;pwnedtitle", lightGrey},  // the bell rings and takes no cell
        {4, 1, centGlyph + "2J" + e + "c" + noteGlyph + sunGlyph + e + "[?1049h", lightGrey},
        {5, 1, "after", lightGrey},
        {23, 26, std::string(anyKeyPrompt), brightWhite},
    };
    ASSERT_TRUE(waitForScreen(page, "the escaped lines"));
    EXPECT_EQ(harness_.textAt(3, 15, 1), " ");
    EXPECT_FALSE(harness_.cursorVisible());
    EXPECT_TRUE(harness_.waitFor([&] { return harness_.bellCount() == 1; }, 2s, "the bell"));
    EXPECT_EQ(harness_.output().find("\x1B]0;pwned"), std::string::npos);
    harness_.send(" ");
    ASSERT_TRUE(waitForMainMenu());
}

// A file saved as UTF-8 shows its characters; Latin-1 and code page 437 files show their bytes
// as code page 437 glyphs, as the old format has it.
struct RecipeFileEncoding {
    const char* name;
    std::string bytes;
    std::string shown;  // row 1, as UTF-8
};

class RecipeEncodingInTerminal : public RecipesInTerminal,
                                 public testing::WithParamInterface<RecipeFileEncoding> {};

TEST_P(RecipeEncodingInTerminal, ShowsTheFileAsItIsWritten) {
    harness_.writeFile("recipe.lst", GetParam().bytes + "\r\n");
    enterRecipes();
    ASSERT_TRUE(waitForPage({GetParam().shown}, true));
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, RecipeEncodingInTerminal,
    testing::Values(RecipeFileEncoding{"Utf8",
                                       "Caf\xC3\xA9 Stout \xE2\x80\x93 50\xC2\xB0"
                                       "F \xE2\x95\x94",
                                       "Caf\u00E9 Stout - 50\u00B0F \u2554"},
                    RecipeFileEncoding{"Latin1",
                                       "Caf\xE9 Stout 50\xB0"
                                       "F",
                                       "Caf\u0398 Stout 50\u2591F"},
                    RecipeFileEncoding{"CodePage437",
                                       "Caf\x82 Stout 50\xF8"
                                       "F \xC9",
                                       "Caf\u00E9 Stout 50\u00B0F \u2554"}),
    [](const auto& run) { return std::string(run.param.name); });

// Each page of the shipped recipes fits rows 1 to 22: its first line stands on row 1 and the
// prompt row holds nothing else.
TEST_F(RecipesInTerminal, ShippedRecipesFitTheirPages) {
    std::ifstream shipped(fs::path(ZARNOBEL_SOURCE_DIR) / "data" / "recipe.lst", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(shipped), {}};
    ASSERT_FALSE(bytes.empty());
    std::vector<std::string> firstLines{""};
    bool pageStarts = true;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        const std::string line = bytes.substr(start, end - start);
        ASSERT_EQ(line.find_first_of("\r\n\x1A"), std::string::npos) << line;
        if (line == "~") {
            firstLines.emplace_back();
            pageStarts = true;
        } else if (pageStarts) {
            firstLines.back() = line;
            pageStarts = false;
        }
        start = end + 2;
    }
    ASSERT_GE(firstLines.size(), 7u);
    harness_.writeFile("recipe.lst", bytes);
    enterRecipes();
    for (std::size_t page = 0; page < firstLines.size(); ++page) {
        const bool last = page + 1 == firstLines.size();
        ASSERT_TRUE(waitForPage({firstLines[page]}, last)) << "page " << page + 1;
        const int promptColumn = last ? 26 : 20;
        const int promptLength = static_cast<int>((last ? anyKeyPrompt : breakPrompt).size());
        EXPECT_EQ(harness_.textAt(23, 1, promptColumn - 1), std::string(promptColumn - 1, ' '));
        EXPECT_EQ(
            harness_.textAt(23, promptColumn + promptLength, 81 - promptColumn - promptLength),
            std::string(81 - promptColumn - promptLength, ' '));
        harness_.send(" ");
    }
    ASSERT_TRUE(waitForMainMenu());
}

TEST(RecipesInStreamMode, TranscriptHoldsTheLinesAndPromptsInOrder) {
    const TerminalHarness scratch;  // only for its temporary working directory
    const fs::path directory = scratch.workDirectory();
    scratch.writeFile("recipe.lst",
                      "one\r\ntwo\rthree\nfour\r\n~\r\nfive\x1A"
                      "six\r\n~\r\n");
    // Title, recipes, quit at the break; recipes again, continue, end of data; exit.
    const StreamResult run = runInStreamMode(directory, "x3q3 z6");
    ASSERT_EQ(run.exitStatus, 0);

    const std::string menuStart = "Main Menu\r\n";
    const std::string menuEnd = "Choose One: \r\n";
    const std::size_t menuAt = run.output.find(menuStart);
    const std::size_t menuEndAt = run.output.find(menuEnd, menuAt);
    ASSERT_NE(menuEndAt, std::string::npos) << run.output;
    const std::string head = run.output.substr(0, menuAt);
    const std::string menu = run.output.substr(menuAt, menuEndAt + menuEnd.size() - menuAt);

    const std::string firstPage =
        "one\r\ntwo\r\nthree\r\nfour\r\n" + std::string(breakPrompt) + "\r\n";
    const std::string expected = head + menu + firstPage + menu + firstPage + "five\r\n" +
                                 std::string(anyKeyPrompt) + "\r\n" + menu;
    EXPECT_EQ(run.output.substr(0, expected.size()), expected);
    EXPECT_EQ(run.output.find("six"), std::string::npos);
}

}  // namespace
}  // namespace zarnobel::e2e
