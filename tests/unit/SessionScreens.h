// The program's own screens for presenter tests and benchmarks: the title screen and the main
// menu run in the real session with keys from a script, calling back at every point where the
// program shows its screen (before a tune, before a key, during a tune, at the end).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestSession.h"
#include "console/ProgramEnd.h"
#include "console/TextScreen.h"
#include "session/MainMenu.h"
#include "shell/TitleScreen.h"

namespace zarnobel {

// The session of the presenter's figures: title, main menu, supplies, malts 1 and 2, main menu,
// supplies, hops 1 to 3, main menu, recipe page 1, q, sources 1 and 2, main menu, exit. The
// recipe page needs recipe.lst in the working directory.
inline const std::vector<std::string> measuredSession{"x", "1", "1", " ", " ", "1", "2", " ",
                                                      " ", " ", "3", "q", "5", " ", " ", "6"};
// The same without the recipes.
inline const std::vector<std::string> sessionWithoutRecipes{"x", "1", "1", " ", " ", "1", "2",
                                                            " ", " ", " ", "5", " ", " ", "6"};

// Where the session presents: after how many keys, and whether it is about to wait for the next.
struct SessionPoint {
    int keysTaken;
    bool atKeyPrompt;
};
using PresentAt = std::function<void(const TextScreen&, SessionPoint)>;

// Runs the session as a user who types each key only once its screen is shown; `present` gets
// the screen at every show and at every key prompt.
inline void runSession(const std::vector<std::string>& keys, const PresentAt& present) {
    TestSession run({keys.begin(), keys.end()});
    run.display.keysOnlyAtWaits = true;
    run.display.onShow = [&](const TextScreen& screen) {
        present(screen, {run.display.keysGiven(), false});
    };
    run.display.onKeyWait = [&](const TextScreen& screen) {
        present(screen, {run.display.keysGiven(), true});
    };
    try {
        TitleScreen(run.console());
        MainMenu(run.console());
    } catch (const ProgramEnd&) {
    }
    run.session.finish();
}

// Every distinct screen the session shows, in order.
inline std::vector<TextScreen> sessionScreens(const std::vector<std::string>& keys) {
    std::vector<TextScreen> screens;
    runSession(keys, [&](const TextScreen& screen, SessionPoint) {
        if (screens.empty() || screens.back().grid() != screen.grid() ||
            screens.back().border() != screen.border()) {
            screens.push_back(screen);
        }
    });
    return screens;
}

// The screen at each key prompt, then the last one.
inline std::vector<TextScreen> promptScreens(const std::vector<std::string>& keys) {
    std::vector<TextScreen> screens;
    TextScreen last;
    runSession(keys, [&](const TextScreen& screen, SessionPoint point) {
        if (point.atKeyPrompt) {
            screens.push_back(screen);
        }
        last = screen;
    });
    screens.push_back(last);
    return screens;
}

}  // namespace zarnobel
