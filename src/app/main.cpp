// Zarnobel: an interactive reference for people who start to brew beer at home. The terminal
// program: it runs on the terminal, and hands --window to the window program, so that a run on
// the terminal never loads what only the window needs.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/ProgramRun.h"
#include "app/WindowProgram.h"
#include "terminal/TerminalDisplay.h"

namespace {

std::optional<zarnobel::ColorDepth> colorDepthAsked(zarnobel::ColorsAsked colors) {
    using zarnobel::ColorDepth;
    using zarnobel::ColorsAsked;
    switch (colors) {
        case ColorsAsked::ansi16:
            return ColorDepth::ansi16;
        case ColorsAsked::palette256:
            return ColorDepth::palette256;
        case ColorsAsked::trueColor:
            return ColorDepth::trueColor;
        case ColorsAsked::fromTerminal:
            break;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zarnobel;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ProgramRequest request = parseProgramOptions(arguments, programFacts());
    if (request.kind != ProgramRequest::Kind::runSession) {
        return answerWithoutSession(request);
    }
    if (request.window) {
        return startWindowProgram(argv);
    }
    const TerminalRequests terminal{.fitTerminal = request.fitTerminal,
                                    .colors = colorDepthAsked(request.colors)};
    return endWithoutWaitingForTheSpeaker(
        runProgram(request, [&terminal](const std::function<void()>& /*beep*/) {
            return std::make_unique<TerminalDisplay>(terminal);
        }));
}
