// Zarnobel: an interactive reference for people who start to brew beer at home.
#include "console/ConsoleSession.h"
#include "console/FatalError.h"
#include "console/ProgramEnd.h"
#include "shell/MainMenu.h"
#include "shell/TitleScreen.h"

int main() {
    using namespace zarnobel;
    ConsoleSession session;
    int exitStatus = 0;
    try {
        TitleScreen(session.console());
        MainMenu(session.console());
    } catch (const ProgramEnd& end) {
        exitStatus = end.exitStatus;
    } catch (const FatalErrorRaised& error) {
        exitStatus = session.reportFatalError(error);
    }
    session.finish();
    return exitStatus;
}
