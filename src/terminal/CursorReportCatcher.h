// Takes the terminal's answer to a cursor position request (ESC [ row ; column R) out of the
// input before the key decoder sees it, where it would read as a function key (row 1,
// column 3 is Alt-F3). Only while an answer is expected, and only one for a row beyond the first,
// since on row 1 it is the very sequence of F3 with modifiers; bytes that turn out to be no
// answer go on to the decoder as they came.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarnobel {

struct CursorPosition {
    int row = 0;
    int column = 0;
    friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

class CursorReportCatcher {
  public:
    // An answer is asked for: the next one in the input is taken out.
    void expect();
    // The bytes that arrived without the answer; the start of what may be one is held back.
    std::string filter(std::string_view bytes);
    // The answer, once it has come; given once.
    std::optional<CursorPosition> takeReport();
    // Bytes are held back that may begin an answer.
    [[nodiscard]] bool holding() const { return !held_.empty(); }
    // Whether only an ESC is held, which may be the Escape key by itself.
    [[nodiscard]] bool holdsLoneEscape() const { return held_ == "\x1b"; }
    // Gives up on the bytes held: they are no answer.
    std::string release();

  private:
    enum class State { ground, escape, bracket, row, column };

    void take(char byte, std::string& out);
    void giveUp(char byte, std::string& out);

    bool expecting_ = false;
    State state_ = State::ground;
    std::string held_;
    int row_ = 0;
    int column_ = 0;
    std::optional<CursorPosition> report_;
};

}  // namespace zarnobel
