// The page the program runs in, through the page script's `page` object: the canvas, the key
// events the script keeps, the suspensions, and the speaker's oscillators.
#pragma once

#include <optional>

#include "web/Page.h"
#include "web/ToneSchedule.h"

namespace zarnobel {

class BrowserPage final : public Page {
  public:
    void showPicture(const PixelCanvas& picture, const PixelRect& changed) override;
    void fillAround(Pixel colour) override;
    void showText(std::string_view text) override;
    std::optional<PageKey> takeKey() override;
    void sleepUntil(std::optional<DisplayClock::time_point> until, PageSleep sleep) override;
};

// The page's speaker: its oscillators a fixed latency behind tick 0, which begins now.
ToneSchedule browserSpeaker();

}  // namespace zarnobel
