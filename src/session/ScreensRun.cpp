#include "session/ScreensRun.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "console/FatalError.h"
#include "console/OutputFailure.h"
#include "console/ProgramEnd.h"
#include "session/MainMenu.h"
#include "shell/TitleScreen.h"

namespace zarnobel {
namespace {

// Text memory that runs out anywhere without an error of its own is "Out of string space".
void showScreens(Console& console, const ProgramRequest& request) {
    try {
        TitleScreen(console);
        MainMenu(console, request.recipesFile);
    } catch (const std::bad_alloc&) {
        fatalError(ErrorNumber::outOfStringSpace);
    }
}

}  // namespace

void tell(std::string_view text) {
    std::fprintf(stderr, "zarnobel: %.*s\n", static_cast<int>(text.size()), text.data());
}

// A failure outside the program's own errors still gives the terminal back before it is told.
int runScreens(Session& session, const ProgramRequest& request) {
    try {
        showScreens(session.console(), request);
    } catch (const ProgramEnd& end) {
        return end.exitStatus;
    } catch (const FatalErrorRaised& error) {
        return session.reportFatalError(error);
    } catch (const OutputFailure&) {
        throw;  // nothing more can be shown; main tells the cause once the terminal is back
    } catch (const std::exception& failure) {
        session.finish();
        tell(failure.what());
        return EXIT_FAILURE;
    }
    return 0;
}

}  // namespace zarnobel
