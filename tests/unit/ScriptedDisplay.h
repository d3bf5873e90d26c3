// A display for tests: keys from a script, with a snapshot of the screen at every key taken from
// it, so a test can see what each prompt showed. The end of the script ends the input, as the end
// of standard input does.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/Display.h"
#include "console/ProgramEnd.h"
#include "console/TextScreen.h"

namespace zarnobel {

class ScriptedDisplay : public Display {
  public:
    // An empty optional in the script stands for a look that finds no key. Each look for keys
    // takes one entry, whether it may wait or not.
    void script(std::vector<std::optional<std::string>> keys) {
        keys_.assign(keys.begin(), keys.end());
    }
    // Called at every show, and at every wait for a key that may sleep (after its show).
    std::function<void(const TextScreen&)> onShow;
    std::function<void(const TextScreen&)> onKeyWait;
    bool answers = false;          // someone can answer the fatal report's prompt
    bool holdsLast = false;        // the last screen stays until a key
    bool closeAtNextLook = false;  // the user closes the display
    // The user types each key only once the screen is shown: looks that do not wait find none.
    bool keysOnlyAtWaits = false;
    // Keys that all come at once (a paste, or keys in a window's queue): the next look of any
    // kind reports them, before the script goes on.
    std::vector<std::string> burst;
    bool visible = true;  // the screen can be seen
    // When the display wants to be shown again by itself (a blink).
    std::optional<DisplayClock::time_point> deadline;
    // Keys typed while a file is read, one to each wait on it.
    std::vector<std::string> typedDuringFileWaits;
    int stalledFileLooks = 0;

    TextScreen& screen() override { return screen_; }
    void show() override {
        ++shows_;
        if (onShow) {
            onShow(screen_);
        }
    }
    void ring() override { ++rings_; }
    bool screenVisible() const override { return visible; }
    std::optional<DisplayClock::time_point> nextDeadline() const override { return deadline; }
    // A descriptor watched is taken to be readable (files are what tests read), but for the
    // first stalledFileLooks looks at it.
    DisplayEvents waitForEvents(const EventWait& wait) override {
        const auto& [until, want, keyRoom, readableFd] = wait;
        DisplayEvents events;
        events.closed = closeAtNextLook;
        if (readableFd >= 0) {
            ++fileWaits_;
            events.readable = stalledFileLooks == 0;
            stalledFileLooks -= stalledFileLooks > 0 ? 1 : 0;
            if (!typedDuringFileWaits.empty()) {
                events.keys.emplace_back(typedDuringFileWaits.front());
                typedDuringFileWaits.erase(typedDuringFileWaits.begin());
            }
            return events;
        }
        if (!burst.empty()) {
            events.keys.assign(burst.begin(), burst.end());
            events.keyPressed = true;
            burst.clear();
            return events;
        }
        if (want == EventWant::eventsOnly) {
            ++tuneLooks_;
            tuneLooksUntil_.push_back(until);
            return events;
        }
        if (!until || *until > DisplayClock::now()) {
            ++waits_;
            if (onKeyWait) {
                onKeyWait(screen_);
            }
        } else if (keysOnlyAtWaits) {
            return events;
        }
        if (keys_.empty()) {
            events.inputEnd = std::make_exception_ptr(ProgramEnd{0});
            return events;
        }
        snapshots_.push_back(screen_);
        if (auto key = keys_.front()) {
            events.keys.emplace_back(std::move(*key));
            events.keyPressed = true;
            ++keysGiven_;
        }
        keys_.pop_front();
        return events;
    }
    void writeReport(std::string_view text) override {
        report_ += text;
        screen_.writeConsoleOutput(text);
    }
    bool answersKeys() const override { return answers; }
    bool holdsLastScreen() const override { return holdsLast; }
    void giveBack() override { ++givenBack_; }

    const std::vector<TextScreen>& snapshots() const { return snapshots_; }
    bool allTaken() const { return keys_.empty(); }
    int keysGiven() const { return keysGiven_; }
    int waits() const { return waits_; }
    int shows() const { return shows_; }
    int rings() const { return rings_; }
    int tuneLooks() const { return tuneLooks_; }
    // How long each look during a tune was to wait.
    const std::vector<std::optional<DisplayClock::time_point>>& tuneLooksUntil() const {
        return tuneLooksUntil_;
    }
    int fileWaits() const { return fileWaits_; }
    int givenBack() const { return givenBack_; }
    const std::string& report() const { return report_; }

  private:
    TextScreen screen_;
    std::deque<std::optional<std::string>> keys_;
    std::vector<TextScreen> snapshots_;
    std::string report_;
    int keysGiven_ = 0;
    int waits_ = 0;
    int shows_ = 0;
    int rings_ = 0;
    int tuneLooks_ = 0;
    std::vector<std::optional<DisplayClock::time_point>> tuneLooksUntil_;
    int fileWaits_ = 0;
    int givenBack_ = 0;
};

// The text of a row from a column on, as codes, for comparing with the program's own texts.
inline std::string rowText(const TextScreen& screen, int row, int column, std::size_t length) {
    std::string text;
    for (int at = column; at < column + static_cast<int>(length) && at <= TextScreen::columns;
         ++at) {
        text += static_cast<char>(screen.cell(row, at).code);
    }
    return text;
}

}  // namespace zarnobel
