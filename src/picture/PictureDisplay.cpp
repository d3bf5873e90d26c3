/*
 * Measures time from the display's construction, so that drawing and the blink deadline share one
 * origin, and turns the next blink change into a point on the display's clock.
 */
#include "picture/PictureDisplay.h"

#include <chrono>
#include <utility>

#include "picture/ScreenPicture.h"

namespace zarnobel {

// start_ calls now_, which works only because the class declares now_ before it.
PictureDisplay::PictureDisplay(Clock now, std::function<void()> beep)
    : now_(std::move(now)), beep_(std::move(beep)), start_(now_()) {}

DisplayTime PictureDisplay::sinceStart() const {
    return now_() - start_;
}

void PictureDisplay::show() {
    drawPicture(screen_.grid(), screen_.border(), sinceStart());
}

std::optional<DisplayClock::time_point> PictureDisplay::nextDeadline() const {
    if (const auto change = nextPictureChange(screen_.grid(), sinceStart())) {
        return start_ + std::chrono::duration_cast<DisplayClock::duration>(*change);
    }
    return std::nullopt;
}

void PictureDisplay::writeReport(std::string_view text) {
    screen_.writeConsoleOutput(text);
}

}  // namespace zarnobel
