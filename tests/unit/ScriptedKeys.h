// A key source for tests: keys from a script, with a snapshot of the screen at every poll, so a
// test can see what each prompt showed. The end of the script ends the program, as the end of
// standard input does.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/Keyboard.h"
#include "console/ProgramEnd.h"
#include "console/TextScreen.h"

namespace zarnobel {

class ScriptedKeys : public KeySource {
  public:
    // An empty optional in the script stands for a poll that finds no key.
    explicit ScriptedKeys(const TextScreen& screen,
                          std::vector<std::optional<std::string>> keys = {})
        : screen_(screen) {
        script(std::move(keys));
    }

    void script(std::vector<std::optional<std::string>> keys) {
        keys_.assign(keys.begin(), keys.end());
    }

    std::optional<std::string> takeKey() override {
        if (keys_.empty()) {
            throw ProgramEnd{0};
        }
        snapshots_.push_back(screen_);
        auto key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void awaitKey() override { ++waits_; }

    const std::vector<TextScreen>& snapshots() const { return snapshots_; }
    bool allTaken() const { return keys_.empty(); }
    int waits() const { return waits_; }

  private:
    const TextScreen& screen_;
    std::deque<std::optional<std::string>> keys_;
    std::vector<TextScreen> snapshots_;
    int waits_ = 0;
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
