// The window display's events, headless on SDL's offscreen driver: keys in the order typed, a
// lost picture drawn again, and the close.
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

// A look that does not wait, as the session's during a tune.
DisplayEvents look(WindowDisplay& display) {
    return display.waitForEvents(
        {.until = DisplayClock::now(), .want = EventWant::eventsOnly, .keyRoom = 15});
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

class WindowEvents : public testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    WindowDisplay display{[] {}};
};

// Keys come in the same queue as the close, so even a look during a tune reports them, in order.
TEST_F(WindowEvents, KeysComeInTheOrderTypedWhateverIsWanted) {
    pushText("a");
    pushKeyDown(SDL_SCANCODE_F1, SDLK_F1);
    pushText("b");
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushText("c");
    const DisplayEvents events = look(display);
    const std::vector<std::string> expected = {"a", keyTextFor(KeyPress{FunctionKey{1}, 0}), "b",
                                               "c"};
    EXPECT_EQ(events.keys, expected);
    EXPECT_TRUE(events.keyPressed) << "F1 went down";
    EXPECT_FALSE(events.closed);
}

TEST_F(WindowEvents, AModifierAloneIsNoKeyPress) {
    pushKeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    const DisplayEvents events = look(display);
    EXPECT_FALSE(events.keyPressed);
    EXPECT_TRUE(events.keys.empty());
}

// The picture stands in the window's own surface: after an expose it is drawn again there, and
// with nothing lost or changed nothing is drawn.
TEST_F(WindowEvents, ALostPictureIsDrawnAgain) {
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    const int scale = windowScale(*window);
    TextScreen& screen = display.screen();
    screen.locate(12, 30);
    screen.print("Brewing a stout");
    display.show();
    ASSERT_TRUE(windowShows(*window, screen.grid(), screen.border(), true, scale));

    // Spoilt as another window leaves it, without an event.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));
    look(display);
    display.show();
    EXPECT_FALSE(windowShows(*window, screen.grid(), screen.border(), true, scale))
        << "drawn again with nothing lost";
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    look(display);
    display.show();
    EXPECT_TRUE(windowShows(*window, screen.grid(), screen.border(), true, scale));
}

// The window manager's close button, or SDL's quit.
TEST(WindowCloseTest, AClosedWindowIsReported) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "window close");
        WindowDisplay display{[] {}};
        pushText("a");
        if (quit) {
            SDL_Event event{};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
        } else {
            pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
        EXPECT_TRUE(look(display).closed);
    }
}

}  // namespace
}  // namespace zarnobel
