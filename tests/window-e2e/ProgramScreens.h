// The screens the program shows for the keys, worked out in-process on a manual clock: the
// screen at every poll for a key, and the last screen at the end.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestSession.h"
#include "console/FatalError.h"
#include "console/ProgramEnd.h"
#include "console/TextScreen.h"
#include "session/MainMenu.h"
#include "shell/Console.h"
#include "shell/TitleScreen.h"

namespace zarnobel {

struct Screens {
    std::vector<TextScreen> atPolls;
    TextScreen last;
    std::optional<FatalErrorRaised> fatal;
};

inline Screens screensFor(std::vector<std::optional<std::string>> keys) {
    Screens screens;
    TestSession run(std::move(keys));
    try {
        TitleScreen(run.console());
        MainMenu(run.console());
    } catch (const ProgramEnd&) {
    } catch (const FatalErrorRaised& error) {
        screens.fatal = error;
    }
    screens.atPolls = run.display.snapshots();
    screens.last = run.screen();
    return screens;
}

}  // namespace zarnobel
