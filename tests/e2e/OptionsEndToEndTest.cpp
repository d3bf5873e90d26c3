// The real program's options at a terminal: what --help, --version and bad arguments write to
// standard output and standard error, their exit status, and that none of them touches the
// terminal: no escape byte, and the terminal's settings as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TerminalHarness.h"
#include "TestFiles.h"

namespace zarnobel::e2e {
namespace {

constexpr char hint[] = "Try 'zarnobel --help' for more information.\n";

struct OptionCase {
    std::vector<std::string> arguments;
    std::string standardOutputStart;  // the whole output, or for the help its first lines
    std::string standardError;
    int exitStatus;
};

// The terminal turns each line end into CR LF; the program wrote LF.
std::string asWritten(std::string terminalBytes) {
    for (std::size_t at = terminalBytes.find("\r\n"); at != std::string::npos;
         at = terminalBytes.find("\r\n", at + 1)) {
        terminalBytes.erase(at, 1);
    }
    return terminalBytes;
}

std::vector<OptionCase> optionCases() {
    const std::string folder = ZARNOBEL_EXPECTED_RECIPES_FOLDER;
    return {
        {{"--version"}, "zarnobel " ZARNOBEL_EXPECTED_VERSION "\n", "", 0},
        {{"--help"}, "Usage: zarnobel [OPTION]\n", "", 0},
        {{"--bogus"}, "", std::string("zarnobel: unrecognized option '--bogus'\n") + hint, 2},
        {{"--help=yes"},
         "",
         std::string("zarnobel: option '--help' doesn't allow an argument\n") + hint,
         2},
        {{"recipe.lst"}, "", std::string("zarnobel: extra operand 'recipe.lst'\n") + hint, 2},
        {{"\x1b[?1049h\x1b[2J"},
         "",
         std::string("zarnobel: extra operand '\\x1b[?1049h\\x1b[2J'\n") + hint,
         2},
    };
}

TEST(OptionsEndToEnd, EachOptionWritesItsTextToItsStreamAndLeavesTheTerminalAlone) {
    for (const OptionCase& optionCase : optionCases()) {
        SCOPED_TRACE(optionCase.arguments.front().substr(0, 10));
        // Standard output into a file, so that the two streams can be told apart.
        TerminalHarness separate;
        separate.start({.arguments = optionCase.arguments, .outputFile = "stdout"});
        EXPECT_EQ(separate.waitExit(), optionCase.exitStatus);
        const std::string output = contentsOf(separate.workDirectory() / "stdout");
        EXPECT_EQ(output.substr(0, optionCase.standardOutputStart.size()),
                  optionCase.standardOutputStart);
        EXPECT_EQ(optionCase.standardOutputStart.empty(), output.empty());
        EXPECT_EQ(asWritten(separate.output()), optionCase.standardError);
        EXPECT_EQ(separate.terminalSettingsChanges(), "");

        // Both streams on the terminal: still not one escape byte.
        TerminalHarness together;
        together.start({.arguments = optionCase.arguments});
        EXPECT_EQ(together.waitExit(), optionCase.exitStatus);
        EXPECT_EQ(together.output().find('\x1b'), std::string::npos) << together.output();
        EXPECT_EQ(asWritten(together.output()), output + optionCase.standardError);
        EXPECT_EQ(together.terminalSettingsChanges(), "");
        EXPECT_TRUE(together.cursorVisible());
    }
}

TEST(OptionsEndToEnd, HelpSaysWhereTheShippedRecipesAreAndHowToStartThere) {
    TerminalHarness terminal;
    terminal.start({.arguments = {"--help"}, .outputFile = "stdout"});
    ASSERT_EQ(terminal.waitExit(), 0);
    const std::string help = contentsOf(terminal.workDirectory() / "stdout");
    const std::string folder = ZARNOBEL_EXPECTED_RECIPES_FOLDER;
    EXPECT_NE(help.find("  --help "), std::string::npos) << help;
    EXPECT_NE(help.find("  --version "), std::string::npos) << help;
    EXPECT_NE(help.find("The shipped recipes are in " + folder), std::string::npos) << help;
    EXPECT_NE(help.find("  cd " + folder + " && zarnobel\n"), std::string::npos) << help;
}

TEST(OptionsEndToEnd, DoubleDashAloneStartsTheProgramAsWithoutArguments) {
    TerminalHarness terminal;
    terminal.start({.arguments = {"--"}});
    ASSERT_TRUE(terminal.waitForText(23, 26, "Press any old key to continue:"));
    terminal.send("x");
    ASSERT_TRUE(terminal.waitForText(16, 35, "Choose One:"));
    terminal.send("6");
    EXPECT_EQ(terminal.waitExit(), 0);
    EXPECT_EQ(terminal.terminalSettingsChanges(), "");
}

}  // namespace
}  // namespace zarnobel::e2e
