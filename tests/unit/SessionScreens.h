// The program's own screens for presenter tests and benchmarks: the title screen and the main
// menu run with keys from a script, a clock that ticks on demand and no sound, calling back at
// every point where the program would present its screen (before a tune, before a key).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "app/MainMenu.h"
#include "audio/SilentSpeaker.h"
#include "console/Keyboard.h"
#include "console/ProgramEnd.h"
#include "console/TextScreen.h"
#include "shell/TitleScreen.h"
#include "sound/TunePlayer.h"

namespace zarnobel {

// The session of the presenter's figures: title, main menu, supplies, malts 1 and 2, main menu,
// supplies, hops 1 to 3, main menu, recipe page 1, q, sources 1 and 2, main menu, exit. The
// recipe page needs recipe.lst in the working directory.
inline const std::vector<std::string> measuredSession{"x", "1", "1", " ", " ", "1", "2", " ",
                                                      " ", " ", "3", "q", "5", " ", " ", "6"};
// The same without the recipes.
inline const std::vector<std::string> sessionWithoutRecipes{"x", "1", "1", " ", " ", "1", "2",
                                                            " ", " ", " ", "5", " ", " ", "6"};

// Where the session presents: after how many keys, and whether it is about to take the next.
struct SessionPoint {
    int keysTaken;
    bool atKeyPrompt;
};
using PresentAt = std::function<void(const TextScreen&, SessionPoint)>;

// Runs the session; `present` gets the screen at every wait and once at the end.
inline void runSession(const std::vector<std::string>& keys, const PresentAt& present) {
    class Keys : public KeySource {
      public:
        Keys(const std::vector<std::string>& keys, const TextScreen& screen,
             const PresentAt& present)
            : keys_(keys), screen_(screen), present_(present) {}
        std::optional<std::string> takeKey() override {
            if (next_ >= keys_.size()) {
                throw ProgramEnd{0};
            }
            present_(screen_, {static_cast<int>(next_), true});
            return keys_[next_++];
        }
        void awaitKey() override {}
        int taken() const { return static_cast<int>(next_); }

      private:
        const std::vector<std::string>& keys_;
        const TextScreen& screen_;
        const PresentAt& present_;
        std::size_t next_ = 0;
    };
    TextScreen screen;
    Keys source(keys, screen, present);
    Keyboard keyboard(source);
    ManualClock clock;
    SilentSpeaker speaker;
    TunePlayer player(clock, speaker);
    player.setBeforeWait([&] { present(screen, {source.taken(), false}); });
    Console console{screen, keyboard, player};
    try {
        TitleScreen(console);
        MainMenu(console);
    } catch (const ProgramEnd&) {
    }
    player.stop();
    present(screen, {source.taken(), false});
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
