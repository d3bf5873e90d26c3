#include "app/ProgramRun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/StandardDescriptors.h"
#include "audio/OpenSpeaker.h"
#include "audio/OpeningSpeaker.h"
#include "audio/SpeakerBeep.h"
#include "audio/ThreadTickClock.h"
#include "console/OutputFailure.h"
#include "session/ScreensRun.h"
#include "session/Session.h"

namespace zarnobel {
namespace {

// The build names the version and the folder the recipes are installed in.
constexpr ProgramFacts facts{.version = ZARNOBEL_VERSION, .recipesFolder = ZARNOBEL_RECIPES_FOLDER};

}  // namespace

ProgramFacts programFacts() {
    return facts;
}

// The text goes out before anything touches the terminal, and a text that cannot be written is a
// failure, not a silent success.
int answerWithoutSession(const ProgramRequest& request) {
    std::FILE* stream = request.kind == ProgramRequest::Kind::printText ? stdout : stderr;
    if (std::fputs(request.text.c_str(), stream) < 0 || std::fflush(stream) != 0) {
        std::fprintf(stderr, "zarnobel: cannot write the %s\n",
                     stream == stdout ? "output" : "message");
        return EXIT_FAILURE;
    }
    return request.exitStatus;
}

namespace {

// The devices are made before the session and outlive it: the display first, so that the
// terminal is taken over at once, then the clock, which fixes the tick grid, then the speaker.
// Their threads wait for the first screen: the speaker's opening begins once it is out, and the
// clock's thread starts with the first tune.
int runDevicesAndSession(const ProgramRequest& request, const DisplayOpening& openDisplay) {
    std::unique_ptr<OpeningSpeaker> speaker;
    const std::unique_ptr<Display> display = openDisplay([&speaker] {
        if (speaker) {
            soundBeep(*speaker);
        }
    });
    ThreadTickClock clock;
    speaker = openSpeaker();
    Session session(*display, clock, *speaker);
    session.afterFirstShow([&speaker] { speaker->beginOpening(); });
    const int exitStatus = runScreens(session, request);
    session.finish();
    return exitStatus;
}

// Done before the session opens anything of its own. The terminal display needs standard input
// and output; the window uses none of the three, so closed ones are put on /dev/null instead.
int checkStandardStreams(const ProgramRequest& request) {
    if (request.window) {
        if (const std::string_view unfilled = fillClosedStandardStreams(); !unfilled.empty()) {
            if (standardErrorIsOpen()) {
                tell("cannot open /dev/null for the closed " + std::string(unfilled));
            }
            return EXIT_FAILURE;
        }
        return 0;
    }
    if (!fillClosedStandardError()) {
        return EXIT_FAILURE;  // nowhere to say why
    }
    if (const std::string_view closed = closedStandardStream(); !closed.empty()) {
        tell(std::string(closed) + " is closed");
        return EXIT_FAILURE;
    }
    return 0;
}

}  // namespace

int endWithoutWaitingForTheSpeaker(int exitStatus) {
    std::fflush(nullptr);
    if (speakerOpeningUnderWay()) {
        ::_exit(exitStatus);
    }
    return exitStatus;
}

int runProgram(const ProgramRequest& request, const DisplayOpening& openDisplay) {
    if (const int status = checkStandardStreams(request); status != 0) {
        return status;
    }
    try {
        return runDevicesAndSession(request, openDisplay);
    } catch (const OutputFailure& failure) {  // the session has given the terminal back by now
        if (!failure.readerGone()) {
            tell(failure.what());
        }
        return EXIT_FAILURE;
    } catch (const std::bad_alloc&) {
        tell("cannot start: out of memory");
        return EXIT_FAILURE;
    } catch (const std::exception& failure) {  // no terminal to take over, or no window to open
        tell(failure.what());
        return EXIT_FAILURE;
    }
}

}  // namespace zarnobel
