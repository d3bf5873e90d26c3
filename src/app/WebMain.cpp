// The browser program: Zarnobel on a page. The page script calls zarnobelRun once the user has
// started it, and again for every new start; the run suspends at every wait and the promise the
// script holds gives the exit status at the end.
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "session/ScreensRun.h"
#include "session/Session.h"
#include "sound/Beep.h"
#include "sound/TickGrid.h"
#include "web/PageTickClock.h"
#include "web/SteppedTickClock.h"
#include "web/WebDisplay.h"
#include "web/page/BrowserPage.h"

namespace zarnobel {
namespace {

int runOnThePage() {
    BrowserPage page;
    // Tick 0 begins now; its tones sound a latency later.
    const DisplayClock::time_point tickZero = page.now();
    ToneSchedule speaker = browserSpeaker();
    const auto sinceTickZero = [&page, tickZero] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(page.now() - tickZero).count();
    };
    SteppedTickClock clock = pageTickClock(page, tickZero);
    WebDisplay display(page, clock, [&] { soundBeepAt(speaker, tickAtNanos(sinceTickZero())); });
    // The fatal report's pause gives the page control, so that keys typed meanwhile come in
    // and are dropped as typed before its key.
    Session session(display, clock, speaker, pagePause(page));
    const int status = runScreens(session, ProgramRequest{});
    session.finish();
    return status;
}

}  // namespace
}  // namespace zarnobel

extern "C" EMSCRIPTEN_KEEPALIVE int zarnobelRun() {
    try {
        return zarnobel::runOnThePage();
    } catch (const std::exception& failure) {
        zarnobel::tell(failure.what());
        return EXIT_FAILURE;
    }
}
