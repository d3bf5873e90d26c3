// A page for the web display's tests: a canvas that keeps what is shown on it, the border fills,
// key events that wait in the page's queue or that the user types at a time of the script, and a
// clock of its own that moves only while the program sleeps. Every wait is exact and takes no
// real time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "picture/PictureGeometry.h"
#include "web/Page.h"

namespace zarnobel {

inline PageKey pageKey(std::string code, std::string key) {
    return PageKey{.code = std::move(code), .key = std::move(key)};
}

// The program sleeps with no limit and the script types nothing more: the user has gone.
struct PageWaitsForEver {};
// The program keeps sleeping until a time already past: a page would spin without end.
struct PageSpinsInPlace {};

class FakePage : public Page {
  public:
    struct Sleep {
        std::optional<DisplayClock::duration> until;  // since the page's start
        PageSleep kind;
        DisplayClock::duration wokeAt;  // since the page's start
    };

    // The clock starts a day ahead of the steady clock: the session looks for keys "now" on the
    // steady clock, and such a look never waits here, as it does not on a real page.
    FakePage() : start_(DisplayClock::now() + std::chrono::hours(24)), now_(start_) {}

    void showPicture(const PixelCanvas& picture, const PixelRect& changed) override {
        shown.push_back(changed);
        for (int y = changed.top; y < changed.top + changed.height; ++y) {
            for (int x = changed.left; x < changed.left + changed.width; ++x) {
                const auto at = static_cast<std::size_t>(y * pictureWidth + x);
                std::memcpy(&canvas_[at * 4],
                            &picture.pixels[static_cast<std::size_t>(y * picture.pitch + x)], 4);
            }
        }
    }
    void fillAround(Pixel colour) override { fills.push_back(colour); }
    void showText(std::string_view text) override { texts.emplace_back(text); }
    std::optional<PageKey> takeKey() override {
        if (queued_.empty()) {
            return std::nullopt;
        }
        PageKey key = queued_.front();
        queued_.pop_front();
        ++keysTaken;
        return key;
    }
    // A sleep that a key event may end ends at the next key typed before its limit; any sleep
    // queues the keys typed while it lasts.
    void sleepUntil(std::optional<DisplayClock::time_point> until, PageSleep kind) override {
        std::optional<DisplayClock::time_point> wake = until;
        if (kind != PageSleep::untilTime && !typed_.empty()) {
            const DisplayClock::time_point nextKey = start_ + typed_.begin()->first;
            wake = wake ? std::min(*wake, nextKey) : nextKey;
        }
        if (!wake) {
            throw PageWaitsForEver{};
        }
        if (*wake <= now_ && ++sleepsInPlace_ > maxSleepsInPlace) {
            throw PageSpinsInPlace{};
        }
        if (*wake > now_) {
            now_ = *wake;
            sleepsInPlace_ = 0;
        }
        while (!typed_.empty() && start_ + typed_.begin()->first <= now_) {
            queued_.push_back(typed_.begin()->second);
            typed_.erase(typed_.begin());
        }
        sleeps.push_back({.until = until ? std::optional(*until - start_) : std::nullopt,
                          .kind = kind,
                          .wokeAt = now_ - start_});
    }
    [[nodiscard]] DisplayClock::time_point now() const override { return now_; }

    // A key event that waits in the page's queue already.
    void queue(PageKey key) { queued_.push_back(std::move(key)); }
    // A key event the user types `after` the page's start.
    void typeAt(DisplayClock::duration after, PageKey key) {
        typed_.emplace(after, std::move(key));
    }

    [[nodiscard]] DisplayClock::time_point start() const { return start_; }
    [[nodiscard]] DisplayClock::duration elapsed() const { return now_ - start_; }
    // The canvas's pixel at (x, y) as 0x00RRGGBB, from its R, G, B bytes.
    [[nodiscard]] Pixel canvasPixel(int x, int y) const {
        const std::uint8_t* bytes = &canvas_[static_cast<std::size_t>(y * pictureWidth + x) * 4];
        return Pixel{bytes[0]} << 16U | Pixel{bytes[1]} << 8U | bytes[2];
    }
    [[nodiscard]] std::uint8_t canvasAlpha(int x, int y) const {
        return canvas_[static_cast<std::size_t>(y * pictureWidth + x) * 4 + 3];
    }

    std::vector<PixelRect> shown;
    std::vector<Pixel> fills;
    std::vector<std::string> texts;  // every text shown, in order
    std::vector<Sleep> sleeps;
    int keysTaken = 0;

  private:
    static constexpr int maxSleepsInPlace = 1000;

    const DisplayClock::time_point start_;
    DisplayClock::time_point now_;
    int sleepsInPlace_ = 0;
    std::deque<PageKey> queued_;
    std::multimap<DisplayClock::duration, PageKey> typed_;
    std::vector<std::uint8_t> canvas_ =
        std::vector<std::uint8_t>(static_cast<std::size_t>(pictureWidth) * pictureHeight * 4);
};

}  // namespace zarnobel
