// The window program: Zarnobel in a window of its own, which the terminal program starts for
// --window with the same arguments.
#include <string_view>
#include <vector>

#include "app/ProgramRun.h"
#include "window/OpenWindowDisplay.h"

int main(int argc, char** argv) {
    using namespace zarnobel;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    ProgramRequest request = parseProgramOptions(arguments, programFacts());
    if (request.kind != ProgramRequest::Kind::runSession) {
        return answerWithoutSession(request);
    }
    request.window = true;
    return endWithoutWaitingForTheSpeaker(runProgram(request, openWindowDisplay));
}
