// Keys from the terminal: the key decoder turns what arrives on the input descriptor into key
// presses.
#pragma once

#include <string_view>

#include "terminal/KeyDecoder.h"
#include "terminal/KeyInput.h"

namespace zarnobel {

class TerminalKeyInput : public KeyInput {
  public:
    // The keys of the terminal type's terminfo entry (none for no entry); the type (TERM) tells
    // how the terminal numbers its function keys.
    TerminalKeyInput(int fd, const unibi_term* entry, std::string_view terminalType);

    [[nodiscard]] int fd() const override { return fd_; }
    // Reads all that has come (a paste too, up to a bound), so that keys beyond room are dropped
    // as they come rather than left to pile up.
    void take(DisplayEvents& events, std::size_t room) override;
    [[nodiscard]] bool holdsKeys() const override { return false; }
    [[nodiscard]] bool holdsBackKeys() const override { return false; }
    [[nodiscard]] std::optional<DisplayClock::time_point> deadline() const override;

    // The terminal has been asked where its cursor is; its answer comes out of the keys.
    void expectCursorReport() { decoder_.expectCursorReport(); }
    std::optional<CursorPosition> takeCursorReport() { return decoder_.takeCursorReport(); }

  private:
    int fd_;
    KeyDecoder decoder_;
};

}  // namespace zarnobel
