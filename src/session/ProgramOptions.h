// The command line: the options the program offers, as a table, and what an argument list asks
// the program to do. Pure: it reads nothing and prints nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zarnobel {

// What only the build knows, handed in so that the parser stays free of it.
struct ProgramFacts {
    std::string_view version;        // the project version, e.g. "1.0.0"
    std::string_view recipesFolder;  // where the shipped recipe.lst is installed
};

// The colours the terminal is to be written in: as its type and environment tell, or as the user
// says.
enum class ColorsAsked { fromTerminal, ansi16, palette256, trueColor };

// What the arguments ask for: a session to run, or a text to print and an exit status.
struct ProgramRequest {
    enum class Kind { runSession, printText, refuseArguments };

    Kind kind = Kind::runSession;
    std::string text;     // for standard output (printText) or standard error (refuseArguments)
    int exitStatus = 0;   // the status to exit with when no session runs
    bool window = false;  // the session shows the screen in a window of its own
    std::optional<std::string> recipesFile;  // read in place of the recipe.lst looked up
    // A terminal smaller than the screen with its frame is asked for that size, and given its
    // own back at the end.
    bool fitTerminal = false;
    ColorsAsked colors = ColorsAsked::fromTerminal;
};

// One long option: its name with the dashes, the name of its value where it takes one (given
// as --name=VALUE or as the next argument), its line in the help, and what it does to the
// request. An option that ends the program sets kind to printText.
struct ProgramOption {
    std::string_view name;
    std::string_view valueName;  // empty for an option without a value
    std::string_view description;
    void (*apply)(ProgramRequest& request, const ProgramFacts& facts, std::string_view value);
};

// The exit status for a command line the program does not accept, as GNU programs use it.
inline constexpr int badArgumentsStatus = 2;

std::span<const ProgramOption> programOptions();

// Reads the arguments after the program's name from left to right; the first option that ends
// the program, or the first bad argument, decides.
ProgramRequest parseProgramOptions(std::span<const std::string_view> arguments,
                                   const ProgramFacts& facts);

// The help text that --help prints.
std::string programHelp(const ProgramFacts& facts);

}  // namespace zarnobel
