/*
 * Turns the argument list into a request by passing one request value through the options from
 * left to right. Each argument is looked up by name in a table whose rows carry a function that
 * changes the request, and the same table supplies the option lines of the help. Printing a text
 * and refusing an argument both replace the request with one of another kind, and that kind is
 * what stops the reading.
 */
#include "session/ProgramOptions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/PrintableText.h"

namespace zarnobel {
namespace {

// The whole request is replaced, so what earlier options set is gone: after --window --help,
// window is false again and the exit status is 0.
void printHelp(ProgramRequest& request, const ProgramFacts& facts, std::string_view) {
    request = {.kind = ProgramRequest::Kind::printText, .text = programHelp(facts)};
}

void printVersion(ProgramRequest& request, const ProgramFacts& facts, std::string_view) {
    request = {.kind = ProgramRequest::Kind::printText,
               .text = "zarnobel " + std::string(facts.version) + "\n"};
}

void showWindow(ProgramRequest& request, const ProgramFacts&, std::string_view) {
    request.window = true;
}

// The name is copied, so the request does not depend on the argument's storage. A repeated option
// overwrites the earlier value, so the last file named is the one read.
void readRecipesFrom(ProgramRequest& request, const ProgramFacts&, std::string_view file) {
    request.recipesFile = std::string(file);
}

void fitTerminal(ProgramRequest& request, const ProgramFacts&, std::string_view) {
    request.fitTerminal = true;
}

struct NamedColors {
    std::string_view name;
    ColorsAsked colors;
};
// Names are matched whole and in this letter case. The complaint in takeColors spells them out by
// hand, so a new row needs its name added there too.
constexpr std::array colorNames = {
    NamedColors{"16", ColorsAsked::ansi16},
    NamedColors{"256", ColorsAsked::palette256},
    NamedColors{"24bit", ColorsAsked::trueColor},
};

// Declared ahead because takeColors needs them, while it must itself stand before the table that
// points to it.
ProgramRequest refuse(const std::string& complaint);
std::string quoted(std::string_view argument);

void takeColors(ProgramRequest& request, const ProgramFacts&, std::string_view value) {
    const auto* found = std::find_if(colorNames.begin(), colorNames.end(),
                                     [value](const NamedColors& row) { return row.name == value; });
    if (found == colorNames.end()) {
        // An option's function has no result to fail with; it reports a bad value by turning the
        // request into a refusal, which parseProgramOptions sees by its kind. An empty value, as
        // in --colors=, ends here too.
        request = refuse("invalid argument " + quoted(value) +
                         " for '--colors'\nValid arguments are: '16', '256', '24bit'.");
        return;
    }
    request.colors = found->colors;
}

// A new option is one more row; the help lists the rows in this order.
constexpr std::array optionTable = {
    ProgramOption{"--window", "", "show the screen in a window of its own, not the terminal",
                  &showWindow},
    ProgramOption{"--recipes", "FILE", "read the recipes from FILE, not from a recipe.lst below",
                  &readRecipesFrom},
    ProgramOption{"--fit-terminal", "", "ask a terminal smaller than 82x27 for that size",
                  &fitTerminal},
    ProgramOption{"--colors", "DEPTH",
                  "16, 256 or 24bit: the terminal's colors, whatever TERM says", &takeColors},
    ProgramOption{"--help", "", "show this help and exit", &printHelp},
    ProgramOption{"--version", "", "show the version and exit", &printVersion},
};

// Only the full name matches: an abbreviation such as --col is not found, and neither is a name
// with its =VALUE still attached, so the caller cuts that off first.
const ProgramOption* findOption(std::string_view name) {
    const auto* found = std::find_if(optionTable.begin(), optionTable.end(),
                                     [name](const ProgramOption& row) { return row.name == name; });
    return found == optionTable.end() ? nullptr : found;
}

// The complaint's line, then the hint, as GNU programs write them.
ProgramRequest refuse(const std::string& complaint) {
    return {.kind = ProgramRequest::Kind::refuseArguments,
            .text = "zarnobel: " + complaint + "\nTry 'zarnobel --help' for more information.\n",
            .exitStatus = badArgumentsStatus};
}

std::string quoted(std::string_view argument) {
    return "'" + printableText(argument) + "'";
}

// What the argument at next does to the request while options are still read; an option that
// takes a value and has none after "=" takes the argument after it. next moves past what is
// read.
ProgramRequest readOption(std::span<const std::string_view> arguments, std::size_t& next,
                          ProgramRequest request, const ProgramFacts& facts) {
    // The caller makes sure that next is within the arguments.
    const std::string_view argument = arguments[next++];
    // A lone "-" counts as an operand, and so does an empty argument; the program takes no
    // operands, so both are refused.
    if (!argument.starts_with('-') || argument == "-") {
        return refuse("extra operand " + quoted(argument));
    }
    // The first "=" divides name from value, so --recipes=a=b names the file a=b. Without one,
    // equals is npos and substr keeps the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const ProgramOption* option = findOption(name);
    if (option == nullptr) {
        return refuse("unrecognized option " + quoted(argument));
    }
    if (option->valueName.empty()) {
        // Even an empty value is refused for such an option: --help= is an error, not a request
        // for help.
        if (equals != std::string_view::npos) {
            return refuse("option " + quoted(name) + " doesn't allow an argument");
        }
        option->apply(request, facts, {});
    } else if (equals != std::string_view::npos) {
        // What follows "=" is the value even when it is empty; the next argument is then not taken
        // in its place.
        option->apply(request, facts, argument.substr(equals + 1));
    } else if (next < arguments.size()) {
        // The next argument is taken whatever it looks like: --recipes --help reads a file named
        // --help and shows no help. next moves a second time so that the value is not read again
        // as an option.
        option->apply(request, facts, arguments[next++]);
    } else {
        return refuse("option " + quoted(name) + " requires an argument");
    }
    return request;
}

}  // namespace

// The table is a constant of static storage, so the span stays valid as long as the program runs.
std::span<const ProgramOption> programOptions() {
    return optionTable;
}

ProgramRequest parseProgramOptions(std::span<const std::string_view> arguments,
                                   const ProgramFacts& facts) {
    ProgramRequest request;
    std::size_t next = 0;
    while (next < arguments.size()) {
        // "--" ends the options, and as no operand is accepted, anything after it is refused: "--"
        // alone runs a session, "-- x" complains about x. A "--" that serves as an option's value
        // was already taken by readOption and does not come here.
        if (arguments[next] == "--") {
            if (next + 1 < arguments.size()) {
                return refuse("extra operand " + quoted(arguments[next + 1]));
            }
            break;
        }
        request = readOption(arguments, next, std::move(request), facts);
        // Arguments after the deciding one are not looked at: --help --bogus prints the help,
        // while --bogus --help is refused.
        if (request.kind != ProgramRequest::Kind::runSession) {
            return request;
        }
    }
    return request;
}

std::string programHelp(const ProgramFacts& facts) {
    const std::string folder(facts.recipesFolder);
    std::string help =
        "Usage: zarnobel [OPTION]\n"
        "An interactive reference for people who start to brew beer at home: supplies,\n"
        "equipment, recipes, beer styles, and where to buy supplies, full-screen in an\n"
        "80x25 color terminal. With no option it takes over the terminal; with standard\n"
        "input and output redirected it reads keys from the input and writes its texts\n"
        "to the output. A terminal that cannot move its cursor (TERM=dumb) is refused\n"
        "with exit status 1; redirect the output to read the texts as a stream there.\n"
        "\n";
    for (const ProgramOption& option : optionTable) {
        std::string line = "  " + std::string(option.name);
        if (!option.valueName.empty()) {
            line += " " + std::string(option.valueName);
        }
        // Descriptions start in column 18, counted from 0, with at least two spaces before them: "
        // --recipes FILE" has 16 characters and just fits. A longer name would push its own
        // description to the right rather than be cut.
        line.resize(std::max<std::size_t>(line.size() + 2, 18), ' ');
        help += line + std::string(option.description) + "\n";
    }
    // This list repeats in words the order that recipeFolders builds, so a change to either needs
    // the other. The advice to start the program in the shipped folder works because the working
    // directory is looked in first.
    help +=
        "\n"
        "The recipes (choice 3) are read afresh at every visit from the first of these\n"
        "that exists, its name in any letter case:\n"
        "  recipe.lst in the working directory,\n"
        "  recipe.lst in $XDG_DATA_HOME/zarnobel (by default ~/.local/share/zarnobel),\n"
        "  zarnobel/recipe.lst in each folder of $XDG_DATA_DIRS\n"
        "    (by default /usr/local/share:/usr/share),\n"
        "  recipe.lst in the folder of the shipped recipes.\n"
        "Keep your own recipes in ~/.local/share/zarnobel/recipe.lst or in the folder\n"
        "you start zarnobel from.\n"
        "The shipped recipes are in " +
        folder +
        ";\nto read them in place of your own, start zarnobel there:\n"
        "  cd " +
        folder +
        " && zarnobel\n"
        "\n"
        "See zarnobel(1) for the keys, the recipe file's format and the exit status.\n";
    return help;
}

}  // namespace zarnobel
