// The window's CPU time while a prompt waits for a key, over 5 s, as a share of the wall time
// (the baseline): with no blinking cell on the screen (goal at most 0.1 %) and with one (goal at
// most 0.5 %). The window runs in this process on a virtual X display of its own; the prompt is
// redrawn before every poll, as the program's sub-menu and any-key prompts do.
#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "WindowHarness.h"
#include "audio/SilentSpeaker.h"
#include "audio/ThreadTickClock.h"
#include "console/Keyboard.h"
#include "session/Session.h"
#include "window/WindowDisplay.h"

namespace zarnobel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr Uint32 settleMs = 1000;
constexpr Uint32 measureMs = 5000;

std::chrono::nanoseconds processCpu() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Types a key into the window from SDL's timer thread, as a keyboard would.
Uint32 typeAKey(Uint32, void*) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = 'q';
    SDL_PushEvent(&typed);
    return 0;
}

void drawPrompt(TextScreen& screen, bool blinking) {
    screen.setColors(Color{15}, Color{0}, Color{9});
    screen.locate(16, 35);
    screen.print("Choose One:");
    if (blinking) {
        screen.setColors(Color{16 + 14}, Color{1});
        screen.print("_");
    }
}

// Redraws the prompt before every poll, as the program's prompts do, until a key comes after
// `waitMs`.
void prompt(WindowDisplay& window, Keyboard& keyboard, bool blinking, Uint32 waitMs) {
    SDL_AddTimer(waitMs, &typeAKey, nullptr);
    for (;;) {
        drawPrompt(window.screen(), blinking);
        if (!keyboard.pollKey().empty()) {
            return;
        }
        keyboard.awaitKey();
    }
}

void measure(bool blinking, double goalPercent) {
    WindowDisplay window([] {});
    ThreadTickClock clock;
    SilentSpeaker speaker;
    Session session(window, clock, speaker);
    Keyboard& keyboard = session.console().keyboard;
    SDL_InitSubSystem(SDL_INIT_TIMER);
    window.screen().clear();
    prompt(window, keyboard, blinking, settleMs);  // the window is mapped and drawn

    const auto cpuBefore = processCpu();
    const auto wallBefore = Clock::now();
    prompt(window, keyboard, blinking, measureMs);
    const auto cpu = processCpu() - cpuBefore;
    const auto wall = Clock::now() - wallBefore;
    const double share = 100.0 * std::chrono::duration<double>(cpu).count() /
                         std::chrono::duration<double>(wall).count();
    std::printf("%s: CPU %.3f ms of %.3f s wall = %.4f %% (goal <= %.1f %%)\n",
                blinking ? "prompt with a blinking cell" : "prompt without a blinking cell",
                std::chrono::duration<double, std::milli>(cpu).count(),
                std::chrono::duration<double>(wall).count(), share, goalPercent);
}

}  // namespace
}  // namespace zarnobel

int main() {
    const zarnobel::e2e::VirtualDisplay display;
    if (!display.useInThisProcess()) {
        std::fprintf(stderr, "window_idle: Xvfb did not start\n");
        return 1;
    }
    zarnobel::measure(false, 0.1);
    zarnobel::measure(true, 0.5);
    return 0;
}
