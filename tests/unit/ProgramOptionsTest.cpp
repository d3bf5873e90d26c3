// The command line: which argument lists run the session, which print a text and exit 0, and
// which are refused with status 2; the complaint names the bad argument in a form that cannot
// reach a terminal as a control sequence, and the help lists every option.
#include "session/ProgramOptions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnobel {
namespace {

using Kind = ProgramRequest::Kind;

// The same facts go to parseProgramOptions and programHelp, so the expected texts below repeat
// them by hand: the version in "zarnobel 4.5.6" and the folder in the help's "cd" line. Change a
// value here and those literals must change with it.
constexpr ProgramFacts facts{.version = "4.5.6", .recipesFolder = "/opt/brew/share/zarnobel"};
// The last line of a refusal. The table leaves it out, and the loop adds it before comparing.
constexpr std::string_view hint = "Try 'zarnobel --help' for more information.\n";

// One row of the table, filled by position: the fields with defaults stand last so that a row can
// stop early, and a row that sets the colours has to spell out every field before them. A new
// field belongs at the end with a default, since one put in between would shift the values of the
// rows that reach that far.
struct ArgumentCase {
    std::vector<std::string_view> arguments;
    Kind kind;
    std::string text;  // the whole text, or for the help its first line
    int exitStatus;
    bool window = false;
    // Without a value the option was not given. That differs from an empty name: "--recipes="
    // expects a value that is the empty string.
    std::optional<std::string> recipesFile;
    bool fitTerminal = false;
    ColorsAsked colors = ColorsAsked::fromTerminal;
};

// Builds the complaint without the hint. The line may hold a line end of its own, as the one for a
// bad colour value does; only its start gets the program's name.
std::string complaint(std::string_view line) {
    return "zarnobel: " + std::string(line) + "\n";
}

TEST(ProgramOptions, EachArgumentListAsksForOneThing) {
    const std::string unrecognized = complaint("unrecognized option '--bogus'");
    const ArgumentCase cases[] = {
        {{}, Kind::runSession, "", 0},
        {{"--"}, Kind::runSession, "", 0},
        {{"--version"}, Kind::printText, "zarnobel 4.5.6\n", 0},
        {{"--help"}, Kind::printText, "Usage: zarnobel [OPTION]\n", 0},
        {{"--", "--help"}, Kind::refuseArguments, complaint("extra operand '--help'"), 2},
        // Left to right, the first option that ends the program decides, as getopt does.
        {{"--version", "--help"}, Kind::printText, "zarnobel 4.5.6\n", 0},
        {{"--help", "--bogus"}, Kind::printText, "Usage: zarnobel [OPTION]\n", 0},
        {{"--bogus", "--help"}, Kind::refuseArguments, unrecognized, 2},
        {{"--bogus"}, Kind::refuseArguments, unrecognized, 2},
        {{"-h"}, Kind::refuseArguments, complaint("unrecognized option '-h'"), 2},
        {{"-version"}, Kind::refuseArguments, complaint("unrecognized option '-version'"), 2},
        {{"--vers"}, Kind::refuseArguments, complaint("unrecognized option '--vers'"), 2},
        {{"--window"}, Kind::runSession, "", 0, true},
        {{"--window", "--window"}, Kind::runSession, "", 0, true},
        {{"--", "--window"}, Kind::refuseArguments, complaint("extra operand '--window'"), 2},
        {{"--window", "--help"}, Kind::printText, "Usage: zarnobel [OPTION]\n", 0},
        {{"--window", "--bogus"}, Kind::refuseArguments, unrecognized, 2},
        {{"--window=yes"},
         Kind::refuseArguments,
         complaint("option '--window' doesn't allow an argument"),
         2},
        {{"--windows"}, Kind::refuseArguments, complaint("unrecognized option '--windows'"), 2},
        {{"recipe.lst"}, Kind::refuseArguments, complaint("extra operand 'recipe.lst'"), 2},
        {{"-"}, Kind::refuseArguments, complaint("extra operand '-'"), 2},
        {{""}, Kind::refuseArguments, complaint("extra operand ''"), 2},
        {{"--version=2"},
         Kind::refuseArguments,
         complaint("option '--version' doesn't allow an argument"),
         2},
        {{"--help="},
         Kind::refuseArguments,
         complaint("option '--help' doesn't allow an argument"),
         2},
        // Control bytes and bytes beyond ASCII are shown, never sent.
        {{"\x1b[2J\x07\x9b"},
         Kind::refuseArguments,
         complaint("extra operand '\\x1b[2J\\x07\\x9b'"),
         2},
        {{"--\x1b]0;title\x07"},
         Kind::refuseArguments,
         complaint("unrecognized option '--\\x1b]0;title\\x07'"),
         2},
        {{"back\\slash"}, Kind::refuseArguments, complaint("extra operand 'back\\x5cslash'"), 2},
        // A value after "=" or as the next argument, whatever it looks like.
        {{"--recipes", "mine.lst"}, Kind::runSession, "", 0, false, "mine.lst"},
        {{"--recipes=mine.lst"}, Kind::runSession, "", 0, false, "mine.lst"},
        {{"--recipes=a=b"}, Kind::runSession, "", 0, false, "a=b"},
        {{"--recipes="}, Kind::runSession, "", 0, false, ""},
        {{"--recipes", "--help"}, Kind::runSession, "", 0, false, "--help"},
        {{"--recipes", "a", "--recipes", "b", "--window"}, Kind::runSession, "", 0, true, "b"},
        {{"--recipes"},
         Kind::refuseArguments,
         complaint("option '--recipes' requires an argument"),
         2},
        {{"--window", "--recipes"},
         Kind::refuseArguments,
         complaint("option '--recipes' requires an argument"),
         2},
        {{"--recipes", "a", "extra"}, Kind::refuseArguments, complaint("extra operand 'extra'"), 2},
        {{"--", "--recipes", "a"},
         Kind::refuseArguments,
         complaint("extra operand '--recipes'"),
         2},
        {{"--fit-terminal"}, Kind::runSession, "", 0, false, std::nullopt, true},
        {{"--fit-terminal=yes"},
         Kind::refuseArguments,
         complaint("option '--fit-terminal' doesn't allow an argument"),
         2},
        {{"--colors=16"}, Kind::runSession, "", 0, false, std::nullopt, false, ColorsAsked::ansi16},
        {{"--colors", "256", "--fit-terminal"},
         Kind::runSession,
         "",
         0,
         false,
         std::nullopt,
         true,
         ColorsAsked::palette256},
        {{"--colors=256", "--colors=24bit"},
         Kind::runSession,
         "",
         0,
         false,
         std::nullopt,
         false,
         ColorsAsked::trueColor},
        {{"--colors=88"},
         Kind::refuseArguments,
         complaint("invalid argument '88' for '--colors'\nValid arguments are: '16', '256', "
                   "'24bit'."),
         2},
        {{"--colors=\x1b[0m"},
         Kind::refuseArguments,
         complaint("invalid argument '\\x1b[0m' for '--colors'\nValid arguments are: '16', "
                   "'256', '24bit'."),
         2},
        {{"--colors"},
         Kind::refuseArguments,
         complaint("option '--colors' requires an argument"),
         2},
    };
    // The checks in this loop are expectations, not assertions, so one failing row does not keep
    // the later ones from running.
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const ArgumentCase& argumentCase = cases[index];
        // Rows count from 0, so "case 3" is the lone "--help". A row put in earlier moves the
        // numbers of those after it.
        SCOPED_TRACE("case " + std::to_string(index));
        const ProgramRequest request = parseProgramOptions(argumentCase.arguments, facts);
        EXPECT_EQ(request.kind, argumentCase.kind);
        EXPECT_EQ(request.exitStatus, argumentCase.exitStatus);
        // The session's settings are compared only when a session is to run. The row "--window",
        // "--help" leaves its expected window at false although the option was given, and that
        // value is not looked at.
        if (argumentCase.kind == Kind::runSession) {
            EXPECT_EQ(request.window, argumentCase.window);
            EXPECT_EQ(request.recipesFile, argumentCase.recipesFile);
            EXPECT_EQ(request.fitTerminal, argumentCase.fitTerminal);
            EXPECT_EQ(request.colors, argumentCase.colors);
        }
        // A refusal is compared whole: "--bogus" must give its complaint, then the hint, and
        // nothing after it.
        if (argumentCase.kind == Kind::refuseArguments) {
            EXPECT_EQ(request.text, argumentCase.text + std::string(hint));
        } else {
            // Only as many characters as the row expects are compared, 25 for the help's first
            // line with its line end. A shorter text yields what it has and so fails without
            // throwing.
            EXPECT_EQ(request.text.substr(0, argumentCase.text.size()), argumentCase.text);
        }
    }
}

TEST(ProgramOptions, HelpListsEveryOptionAndWhereTheShippedRecipesAre) {
    const std::string help = programHelp(facts);
    // With an empty option table the loop below would check nothing and still pass.
    ASSERT_FALSE(programOptions().empty());
    for (const ProgramOption& option : programOptions()) {
        const std::string row = "  " + std::string(option.name);
        // The line end in front ties the match to the start of a line, and the blank behind keeps
        // a name from matching a longer one that begins with it, as "--window" would match
        // "--windows".
        const std::size_t at = help.find("\n" + row + " ");
        // This has to stop the test: substr throws when it is asked to start at npos.
        ASSERT_NE(at, std::string::npos) << option.name;
        // The match begins at the line end before the row, so the search starts one further on;
        // from the match itself it would find that same line end and leave an empty row.
        const std::size_t end = help.find('\n', at + 1);
        // The description must stand unbroken on the option's own line; one wrapped onto a second
        // line fails.
        EXPECT_NE(help.substr(at, end - at).find(option.description), std::string::npos)
            << option.name;
    }
    EXPECT_NE(help.find("recipe.lst in the working directory"), std::string::npos);
    EXPECT_NE(help.find("  cd /opt/brew/share/zarnobel && zarnobel\n"), std::string::npos);
    std::size_t lineStart = 0;
    while (lineStart < help.size()) {
        const std::size_t lineEnd = help.find('\n', lineStart);
        // This has to stop the test as well: npos plus 1 wraps round to 0, and the loop would
        // begin again at the first line without end.
        ASSERT_NE(lineEnd, std::string::npos) << "the help ends with a line end";
        // The length leaves out the line end and counts bytes, so a character of several bytes
        // counts more than once.
        EXPECT_LE(lineEnd - lineStart, 79U) << help.substr(lineStart, lineEnd - lineStart);
        // After the last line end this equals the help's size, which ends the loop.
        lineStart = lineEnd + 1;
    }
}

}  // namespace
}  // namespace zarnobel
