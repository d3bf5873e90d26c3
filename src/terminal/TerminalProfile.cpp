#include "terminal/TerminalProfile.h"

#include <termios.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "terminal/TerminfoCapabilities.h"

// The library's header declares no C linkage of its own.
extern "C" {
#include <unibilium.h>
}

namespace zarnobel {
namespace {

struct EntryDeleter {
    void operator()(unibi_term* entry) const { unibi_destroy(entry); }
};

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool lineFeedKeepsColumn(int outputFd) {
    termios modes{};
    if (::tcgetattr(outputFd, &modes) != 0) {
        return false;
    }
    return (modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0;
}

// RGB (ncurses' direct colour) or Tc (tmux's): the terminal takes 24-bit colours.
bool hasDirectColor(const unibi_term* entry) {
    for (std::size_t index = 0; index < unibi_count_ext_bool(entry); ++index) {
        const std::string_view name = unibi_get_ext_bool_name(entry, index);
        if ((name == "RGB" || name == "Tc") && unibi_get_ext_bool(entry, index) > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

TerminalEnvironment readTerminalEnvironment(int outputFd) {
    return {
        .terminalType = variable("TERM"),
        .colorTerm = variable("COLORTERM"),
        .insideMultiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr,
        .lineFeedKeepsColumn = lineFeedKeepsColumn(outputFd),
    };
}

ColorDepth colorDepthOf(const unibi_term* entry, std::string_view colorTerm) {
    if (colorTerm == "truecolor" || colorTerm == "24bit") {
        return ColorDepth::trueColor;
    }
    if (entry == nullptr) {
        return ColorDepth::ansi16;
    }
    if (hasDirectColor(entry)) {
        return ColorDepth::trueColor;
    }
    return unibi_get_num(entry, unibi_max_colors) >= 256 ? ColorDepth::palette256
                                                         : ColorDepth::ansi16;
}

TerminalProfile profileOf(const TerminalEnvironment& environment, const unibi_term* entry) {
    TerminalProfile profile;
    profile.depth = colorDepthOf(entry, environment.colorTerm);
    if (entry != nullptr) {
        profile.capabilities = capabilitiesOfEntry(entry);
    }
    profile.capabilities.lineFeedKeepsColumn = environment.lineFeedKeepsColumn;
    profile.capabilities.repeatAnyGlyph =
        profile.capabilities.repeatCharacter && !environment.insideMultiplexer;
    return profile;
}

TerminalProfile profileOf(const TerminalEnvironment& environment) {
    const std::unique_ptr<unibi_term, EntryDeleter> entry(
        environment.terminalType.empty() ? nullptr
                                         : unibi_from_term(environment.terminalType.c_str()));
    return profileOf(environment, entry.get());
}

}  // namespace zarnobel
