// The window display's events while a tune plays, headless on SDL's offscreen driver: the
// player's hook takes them, keys wait in the order typed, and a close ends the program normally.
#include "window/WindowDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "WindowShows.h"
#include "console/KeyText.h"
#include "console/ProgramEnd.h"

namespace zarnobel {
namespace {

void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

void pushKeyDown(SDL_Scancode scancode, SDL_Keycode keycode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym = SDL_Keysym{scancode, keycode, KMOD_NONE, 0};
    SDL_PushEvent(&event);
}

void pushWindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<std::uint8_t>(what);
    SDL_PushEvent(&event);
}

std::vector<std::string> takeAllKeys(KeySource& keys) {
    std::vector<std::string> taken;
    while (const auto key = keys.takeKey()) {
        taken.push_back(*key);
    }
    return taken;
}

// The display's window, found by its title.
SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window != nullptr && std::string(SDL_GetWindowTitle(window)) == "Zarnobel") {
            return window;
        }
    }
    return nullptr;
}

int windowScale(SDL_Window& window) {
    const SDL_Surface* surface = SDL_GetWindowSurface(&window);
    return std::min(surface->w / reference::pictureWide, surface->h / reference::pictureHigh);
}

class WindowDuringATune : public testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    WindowDisplay display;
    std::function<void()> whileTuneWaits = display.whileTuneWaits();
};

TEST_F(WindowDuringATune, KeysTakenDuringTheTuneWaitInTheOrderTyped) {
    ASSERT_TRUE(whileTuneWaits);
    pushText("a");
    pushKeyDown(SDL_SCANCODE_F1, SDLK_F1);
    whileTuneWaits();
    pushText("b");
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    whileTuneWaits();
    pushText("c");  // still in SDL's queue when the prompt polls
    const std::vector<std::string> expected = {"a", keyTextFor(KeyPress{FunctionKey{1}, 0}), "b",
                                               "c"};
    EXPECT_EQ(takeAllKeys(display.keys()), expected);
}

// The picture stands in the window's own surface: an expose during a tune draws it again there,
// and with nothing lost or changed nothing is drawn.
TEST_F(WindowDuringATune, ALostPictureIsDrawnAgain) {
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    const int scale = windowScale(*window);
    TextScreen& screen = display.screen();
    screen.locate(12, 30);
    screen.print("Brewing a stout");
    display.present();  // as just before the tune's wait
    ASSERT_TRUE(windowShows(*window, screen.grid(), screen.border(), true, scale));

    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));  // as another
    whileTuneWaits();                                                          // window leaves it
    EXPECT_FALSE(windowShows(*window, screen.grid(), screen.border(), true, scale))
        << "drawn again with nothing lost";
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    whileTuneWaits();
    EXPECT_TRUE(windowShows(*window, screen.grid(), screen.border(), true, scale));
}

// The window manager's close button, or SDL's quit.
TEST(WindowDuringATuneCloseTest, AClosedWindowEndsTheProgramNormally) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "window close");
        WindowDisplay display;
        const auto whileTuneWaits = display.whileTuneWaits();
        pushText("a");
        if (quit) {
            SDL_Event event{};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
        } else {
            pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
        try {
            whileTuneWaits();
            ADD_FAILURE() << "the tune went on";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.exitStatus, 0);
        }
        EXPECT_THROW(display.keys().takeKey(), ProgramEnd) << "a close goes before the keys";
    }
}

}  // namespace
}  // namespace zarnobel
