/*
 * Turns the command line's arguments into one ProgramRequest and builds the help text.
 * parseProgramOptions hands each argument to readOption, which looks it up in kOptions and lets
 * the row's function change the request; the first argument that yields anything but a session
 * ends the reading. Help, version and refusals travel back as text inside the request, so nothing
 * here writes to a stream. Parser and help read the same table, so both know the same options.
 */
#include "app/ProgramOptions.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zarnobel {
namespace {

// Replaces the whole request, so a --window read before it is dropped, and the new kind ends the
// reading.
void printHelp(ProgramRequest& request, const ProgramFacts& facts) {
    request = {.kind = ProgramRequest::Kind::PrintText, .text = programHelp(facts)};
}

void printVersion(ProgramRequest& request, const ProgramFacts& facts) {
    request = {.kind = ProgramRequest::Kind::PrintText,
               .text = "zarnobel " + std::string(facts.version) + "\n"};
}

// Sets one field and leaves kind as it was, unlike the two functions above.
void showWindow(ProgramRequest& request, const ProgramFacts&) {
    request.window = true;
}

// A new option is one more row; the help lists the rows in this order.
constexpr std::array kOptions = {
    ProgramOption{"--window", "show the screen in a window of its own, not the terminal",
                  &showWindow},
    ProgramOption{"--help", "show this help and exit", &printHelp},
    ProgramOption{"--version", "show the version and exit", &printVersion},
};

// Names must match in full: --ver finds no row and gives nullptr. The pointer leads into the
// constant table, so it stays valid.
const ProgramOption* findOption(std::string_view name) {
    const auto* found = std::find_if(kOptions.begin(), kOptions.end(),
                                     [name](const ProgramOption& row) { return row.name == name; });
    return found == kOptions.end() ? nullptr : found;
}

// The argument as it may be shown on a terminal: bytes outside printable ASCII, and the
// backslash, as \xHH, so that no argument can reach the terminal as a control sequence.
std::string printable(std::string_view argument) {
    std::string shown;
    for (const char byte : argument) {
        // A plain char may be negative; without this cast byte 0xE9 could print as ffffffe9
        // instead of e9.
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F && code != '\\') {
            shown += byte;
        } else {
            // Room for the backslash, the x, two digits and the closing null: the escape byte 0x1B
            // becomes \x1b.
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", code);
            shown += escaped.data();
        }
    }
    return shown;
}

// The complaint's line, then the hint, as GNU programs write them.
ProgramRequest refuse(const std::string& complaint) {
    return {.kind = ProgramRequest::Kind::RefuseArguments,
            .text = "zarnobel: " + complaint + "\nTry 'zarnobel --help' for more information.\n",
            .exitStatus = kBadArgumentsStatus};
}

std::string quoted(std::string_view argument) {
    return "'" + printable(argument) + "'";
}

// What one argument does to the request while options are still read.
ProgramRequest readOption(std::string_view argument, ProgramRequest request,
                          const ProgramFacts& facts) {
    // A lone "-" counts as an operand, and so does an empty argument, which is shown as ''.
    if (!argument.starts_with('-') || argument == "-") {
        return refuse("extra operand " + quoted(argument));
    }
    if (const ProgramOption* option = findOption(argument)) {
        option->apply(request, facts);
        return request;
    }
    // Only chooses the better message: "--help=x" cuts to --help, which has a row, while "--foo=1"
    // falls through as unrecognized. Without an equals sign the name is the whole argument.
    const std::string_view name = argument.substr(0, argument.find('='));
    if (name != argument && findOption(name) != nullptr) {
        return refuse("option " + quoted(name) + " doesn't allow an argument");
    }
    return refuse("unrecognized option " + quoted(argument));
}

}  // namespace

std::span<const ProgramOption> programOptions() {
    return kOptions;
}

ProgramRequest parseProgramOptions(std::span<const std::string_view> arguments,
                                   const ProgramFacts& facts) {
    ProgramRequest request;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        // After "--" whatever follows is refused, even --help or a second "--".
        if (optionsEnded) {
            return refuse("extra operand " + quoted(argument));
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        request = readOption(argument, std::move(request), facts);
        // The first such argument wins: "--help --foo" prints the help, "--foo --help" is refused.
        if (request.kind != ProgramRequest::Kind::RunSession) {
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
        "to the output.\n"
        "\n";
    for (const ProgramOption& option : kOptions) {
        std::string line = "  " + std::string(option.name);
        // Descriptions start at column 14: "  --window" has 10 characters and gets 4 blanks. A
        // name too long for that still keeps two blanks.
        line.resize(std::max<std::size_t>(line.size() + 2, 14), ' ');
        help += line + std::string(option.description) + "\n";
    }
    help +=
        "\n"
        "The recipes (choice 3) are read from recipe.lst in the working directory.\n"
        "The shipped recipes are in " +
        folder +
        ";\nto read them, start zarnobel there:\n"
        "  cd " +
        folder +
        " && zarnobel\n"
        "or copy that recipe.lst into a folder of your own, edit it, and start\n"
        "zarnobel in that folder.\n"
        "\n"
        "See zarnobel(1) for the keys, the recipe file's format and the exit status.\n";
    return help;
}

}  // namespace zarnobel
