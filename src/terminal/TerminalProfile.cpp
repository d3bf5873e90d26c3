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

}  // namespace

TerminalEnvironment readTerminalEnvironment(int outputFd) {
    return {
        .terminalType = variable("TERM"),
        .colorTerm = variable("COLORTERM"),
        .insideMultiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr,
        .lineFeedKeepsColumn = lineFeedKeepsColumn(outputFd),
    };
}

ColorDepth colorDepthOf(const unibi_term* /*entry*/, std::string_view colorTerm) {
    return colorTerm == "truecolor" || colorTerm == "24bit" ? ColorDepth::trueColor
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
