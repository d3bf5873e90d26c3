/*
 * Ties a tick clock and a pause to the page's own clock and sleep; both results hold the page by
 * reference, so it must outlive them.
 */
#include "web/PageTickClock.h"

#include <chrono>
#include <cstdint>

namespace zarnobel {

SteppedTickClock pageTickClock(Page& page, DisplayClock::time_point tickZero) {
    return SteppedTickClock(
        [&page, tickZero] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(page.now() - tickZero)
                .count();
        },
        [&page, tickZero](std::int64_t nanos) {
            // The way back from the count above: nanoseconds since tick 0 become a time on the
            // page's clock.
            page.sleepUntil(tickZero + std::chrono::duration_cast<DisplayClock::duration>(
                                           std::chrono::nanoseconds(nanos)),
                            PageSleep::untilTime);
        });
}

std::function<void(DisplayClock::duration)> pagePause(Page& page) {
    return [&page](DisplayClock::duration duration) {
        page.sleepUntil(page.now() + duration, PageSleep::untilTime);
    };
}

}  // namespace zarnobel
