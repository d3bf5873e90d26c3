#include "web/page/BrowserPage.h"

#include <emscripten.h>

#include <array>
#include <chrono>

// The page script's side of each call, on the `page` object the script hands the module.
// clang-format off
EM_JS(void, pageShowPicture, (const void* pixels, int pitch, int height, int left, int top,
                              int width, int rows), {
    Module.page.showPicture(HEAPU8.subarray(pixels, pixels + pitch * height * 4), pitch, height,
                            left, top, width, rows);
});
EM_JS(void, pageFillAround, (int red, int green, int blue), {
    Module.page.fillAround(red, green, blue);
});
EM_JS(void, pageShowText, (const char* text, int length), {
    Module.page.showText(UTF8ToString(text, length));
});
// The page keeps each key as the browser's KeyboardEvent has it.
EM_JS(int, pageTakeKey, (char* code, int codeSize, char* key, int keySize), {
    const event = Module.page.takeKey();
    if (!event) {
        return -1;
    }
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    const altGraph = typeof event.getModifierState === "function" &&
                     event.getModifierState("AltGraph");
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.metaKey ? 8 : 0) | (altGraph ? 16 : 0) | (event.repeat ? 32 : 0);
});
EM_ASYNC_JS(void, pageSleep, (double milliseconds, int wakesOnKey, int atPrompt), {
    await Module.page.sleep(milliseconds,
                            {wakesOnKey : wakesOnKey !== 0, atPrompt : atPrompt !== 0});
});
EM_JS(double, pageToneSeconds, (), {
    return Module.page.audioSeconds();
});
EM_JS(void, pageSetTickZero, (double atSeconds), {
    Module.page.setTickZero(atSeconds);
});
EM_JS(void, pageStartTone, (double frequency, double atSeconds), {
    Module.page.startTone(frequency, atSeconds);
});
EM_JS(void, pageStopTone, (double atSeconds), {
    Module.page.stopTone(atSeconds);
});
// clang-format on

namespace zarnobel {
namespace {

// The modifiers as pageTakeKey packs them.
enum KeyFlag : int { shift = 1, ctrl = 2, alt = 4, meta = 8, altGraph = 16, repeat = 32 };

// A key's code or text is a short name or a character or two; a longer one is cut at a whole
// character.
constexpr int keyNameBytes = 64;

// How far the oscillators run behind the tick clock: the page's timers may be late by a few
// milliseconds, and each tone is still placed on its tick.
constexpr double toneLatencySeconds = 0.05;

}  // namespace

void BrowserPage::showPicture(const PixelCanvas& picture, const PixelRect& changed) {
    pageShowPicture(picture.pixels, picture.pitch, picture.height, changed.left, changed.top,
                    changed.width, changed.height);
}

void BrowserPage::fillAround(Pixel colour) {
    pageFillAround(static_cast<int>((colour >> 16U) & 0xFFU),
                   static_cast<int>((colour >> 8U) & 0xFFU), static_cast<int>(colour & 0xFFU));
}

void BrowserPage::showText(std::string_view text) {
    pageShowText(text.data(), static_cast<int>(text.size()));
}

std::optional<PageKey> BrowserPage::takeKey() {
    std::array<char, keyNameBytes> code{};
    std::array<char, keyNameBytes> key{};
    const int flags = pageTakeKey(code.data(), keyNameBytes, key.data(), keyNameBytes);
    if (flags < 0) {
        return std::nullopt;
    }
    return PageKey{.code = code.data(),
                   .key = key.data(),
                   .shift = (flags & shift) != 0,
                   .ctrl = (flags & ctrl) != 0,
                   .alt = (flags & alt) != 0,
                   .meta = (flags & meta) != 0,
                   .altGraph = (flags & altGraph) != 0,
                   .repeat = (flags & repeat) != 0};
}

void BrowserPage::sleepUntil(std::optional<DisplayClock::time_point> until, PageSleep sleep) {
    double milliseconds = -1;  // no limit
    if (until) {
        const std::chrono::duration<double, std::milli> left = *until - now();
        milliseconds = left.count() > 0 ? left.count() : 0;
    }
    pageSleep(milliseconds, sleep != PageSleep::untilTime ? 1 : 0,
              sleep == PageSleep::awaitingKey ? 1 : 0);
}

ToneSchedule browserSpeaker() {
    const double tickZeroSeconds = pageToneSeconds() + toneLatencySeconds;
    pageSetTickZero(tickZeroSeconds);
    return ToneSchedule(
        tickZeroSeconds,
        [](const OscillatorStart& start) { pageStartTone(start.frequency, start.atSeconds); },
        [](double atSeconds) { pageStopTone(atSeconds); });
}

}  // namespace zarnobel
