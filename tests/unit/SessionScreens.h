// The program's own screens for presenter tests and benchmarks: the title screen and the main
// menu run with keys from a script, a clock that ticks on demand and no sound, calling back at
// every point where the program would present its screen (before a tune, before a key).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "console/Keyboard.h"
#include "console/ProgramEnd.h"
#include "audio/SilentSpeaker.h"
#include "console/TextScreen.h"
#include "sound/TunePlayer.h"
#include "app/MainMenu.h"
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

// Runs the session; `present` gets the screen and the number of keys taken so far.
inline void runSession(const std::vector<std::string>& keys,
                       const std::function<void(const TextScreen&, int)>& present) {
    class Keys : public KeySource {
      public:
        Keys(const std::vector<std::string>& keys, const TextScreen& screen,
             const std::function<void(const TextScreen&, int)>& present)
            : keys_(keys), screen_(screen), present_(present) {}
        std::optional<std::string> takeKey() override {
            if (next_ >= keys_.size()) {
                throw ProgramEnd{0};
            }
            present_(screen_, static_cast<int>(next_));
            return keys_[next_++];
        }
        void awaitKey() override {}
        int taken() const { return static_cast<int>(next_); }

      private:
        const std::vector<std::string>& keys_;
        const TextScreen& screen_;
        const std::function<void(const TextScreen&, int)>& present_;
        std::size_t next_ = 0;
    };
    TextScreen screen;
    Keys source(keys, screen, present);
    Keyboard keyboard(source);
    ManualClock clock;
    SilentSpeaker speaker;
    TunePlayer player(clock, speaker);
    player.setBeforeWait([&] { present(screen, source.taken()); });
    Console console{screen, keyboard, player};
    try {
        TitleScreen(console);
        MainMenu(console);
    } catch (const ProgramEnd&) {
    }
    player.stop();
    present(screen, source.taken());
}

// Every distinct screen the session shows, in order.
inline std::vector<TextScreen> sessionScreens(const std::vector<std::string>& keys) {
    std::vector<TextScreen> screens;
    runSession(keys, [&](const TextScreen& screen, int) {
        if (screens.empty() || screens.back().grid() != screen.grid() ||
            screens.back().border() != screen.border()) {
            screens.push_back(screen);
        }
    });
    return screens;
}

}  // namespace zarnobel
