/*
 * Waits for the page's keys while keeping a tune going. Each pass of the wait runs the due ticks,
 * empties the page's key queue and, if nothing ends the wait, sleeps until its end or the tune's
 * next change. The clock is shared with the tune's own waits, which the constructor bounds by the
 * display's next deadline.
 */
#include "web/WebDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "console/KeyText.h"

namespace zarnobel {

WebDisplay::WebDisplay(Page& page, SteppedTickClock& clock, std::function<void()> beep)
    : PictureDisplay([&page] { return page.now(); }, std::move(beep)),
      page_(page),
      clock_(clock),
      presenter_(page) {
    // A tune's long tone leaves the blink its times.
    clock_.setWakeLimit([this]() -> std::optional<std::int64_t> {
        // A deadline already past gives a negative limit, which the clock raises to the start of
        // its next tick.
        if (const auto deadline = nextDeadline()) {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - page_.now())
                .count();
        }
        return std::nullopt;
    });
}

void WebDisplay::drawPicture(const TextScreen::Grid& grid, int border, DisplayTime time) {
    presenter_.present(grid, border, time);
}

DisplayEvents WebDisplay::waitForEvents(const EventWait& wait) {
    DisplayEvents events;
    events.readable = wait.readableFd >= 0;
    const PageSleep sleep =
        wait.want == EventWant::keysAndEvents ? PageSleep::awaitingKey : PageSleep::untilEvent;
    for (;;) {
        clock_.runDueTicks();
        takeKeys(events);
        // Checked only after the keys are taken, so even a wait whose time is over reports them.
        // keyPressed counts by itself, as a key may go down and give no press: the keypad's 5
        // without Num Lock. Shift alone sets neither, and the page sleeps again.
        if (!events.keys.empty() || events.keyPressed || events.readable ||
            (wait.until && *wait.until <= page_.now())) {
            return events;
        }
        page_.sleepUntil(wakeTime(wait.until), sleep);
    }
}

// The wait's end, or the next change of a tune that plays on while the program waits.
std::optional<DisplayClock::time_point> WebDisplay::wakeTime(
    std::optional<DisplayClock::time_point> until) const {
    const std::optional<std::int64_t> toTick = clock_.nanosToNextChange();
    if (!toTick) {
        return until;
    }
    // An overdue change counts as now. With the wait's end 500 ms away and a change in 120 ms, the
    // page wakes at 120, the tick runs and the wait goes on.
    const auto tick =
        page_.now() + std::chrono::duration_cast<DisplayClock::duration>(
                          std::chrono::nanoseconds(std::max<std::int64_t>(0, *toTick)));
    return until ? std::min(*until, tick) : tick;
}

void WebDisplay::takeKeys(DisplayEvents& events) {
    while (const std::optional<PageKey> key = page_.takeKey()) {
        const BrowserKey browserKey = key->view();
        // Kept apart from the press: a repeat gives key text again but is no new key going down.
        events.keyPressed = events.keyPressed || isBrowserKeyPress(browserKey);
        if (const auto press = browserKeyPress(browserKey)) {
            events.keys.push_back(keyTextFor(*press));
        }
    }
}

}  // namespace zarnobel
