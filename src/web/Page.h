// What the web display needs of the page it runs in: a canvas for the picture, the key events the
// page has had, and a way to give control back to the page until a time or an event. The browser
// page provides it; tests stand in for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/DisplayEvents.h"
#include "picture/ScreenPicture.h"
#include "web/BrowserKeyTranslator.h"

namespace zarnobel {

// A keydown event as the page keeps it until the program takes it.
struct PageKey {
    std::string code;
    std::string key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool altGraph = false;
    bool repeat = false;

    [[nodiscard]] BrowserKey view() const {
        return {.code = code,
                .key = key,
                .shift = shift,
                .ctrl = ctrl,
                .alt = alt,
                .meta = meta,
                .altGraph = altGraph,
                .repeat = repeat};
    }
};

// Why the program gives control back to the page.
enum class PageSleep {
    untilTime,    // only the time ends it (the next tick of a tune)
    untilEvent,   // a key event ends it too
    awaitingKey,  // a key event ends it, and the program waits at a prompt with every key taken
};

class Page {
  public:
    virtual ~Page() = default;
    // Puts the `changed` rectangle of `picture` on the page's canvas. The pixels are R, G, B, A
    // bytes in memory order.
    virtual void showPicture(const PixelCanvas& picture, const PixelRect& changed) = 0;
    // Fills the page around the picture with the border colour (0x00RRGGBB).
    virtual void fillAround(Pixel colour) = 0;
    // The screen as text (UTF-8 lines), for a screen reader: what the picture shows.
    virtual void showText(std::string_view text) = 0;
    // The oldest key event the page has not yet handed over.
    virtual std::optional<PageKey> takeKey() = 0;
    // Gives control to the page until `until` (nothing: no limit), or as `sleep` says.
    virtual void sleepUntil(std::optional<DisplayClock::time_point> until, PageSleep sleep) = 0;
    // The page's clock, which the waits and the blink go by.
    [[nodiscard]] virtual DisplayClock::time_point now() const { return DisplayClock::now(); }
};

}  // namespace zarnobel
