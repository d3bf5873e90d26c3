#include "terminal/CursorReportCatcher.h"

namespace zarnobel {
namespace {

constexpr char escape = '\x1b';
// Far beyond any terminal's size; a longer number is no answer.
constexpr int largestNumber = 100'000;
// F3 with modifiers comes as ESC [ 1 ; m R, so an answer on row 1 cannot be told from it.
constexpr int functionKeyRow = 1;

bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

// Adds a digit to a number, false once it would grow beyond any answer's.
bool addDigit(int& number, char digit) {
    number = number * 10 + (digit - '0');
    return number <= largestNumber;
}

}  // namespace

void CursorReportCatcher::expect() {
    expecting_ = true;
}

std::string CursorReportCatcher::filter(std::string_view bytes) {
    if (!expecting_ && held_.empty()) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        take(byte, out);
    }
    return out;
}

void CursorReportCatcher::take(char byte, std::string& out) {
    if (!expecting_) {
        out += byte;
        return;
    }
    switch (state_) {
        case State::ground:
            if (byte == escape) {
                held_ = byte;
                state_ = State::escape;
            } else {
                out += byte;
            }
            return;
        case State::escape:
            if (byte != '[') {
                return giveUp(byte, out);
            }
            state_ = State::bracket;
            break;
        case State::bracket:
        case State::row:
            if (byte == ';' && state_ == State::row) {
                state_ = State::column;
            } else if (!isDigit(byte) || !addDigit(row_, byte)) {
                return giveUp(byte, out);
            } else {
                state_ = State::row;
            }
            break;
        case State::column:
            if (byte == 'R' && held_.back() != ';' && row_ != functionKeyRow) {
                report_ = CursorPosition{row_, column_};
                expecting_ = false;
                held_.clear();
                state_ = State::ground;
                row_ = 0;
                column_ = 0;
                return;
            }
            if (!isDigit(byte) || !addDigit(column_, byte)) {
                return giveUp(byte, out);
            }
            break;
    }
    held_ += byte;
}

// The bytes held are no answer: they go on, and the byte that showed it is looked at afresh (an
// ESC may begin the answer).
void CursorReportCatcher::giveUp(char byte, std::string& out) {
    out += release();
    take(byte, out);
}

std::optional<CursorPosition> CursorReportCatcher::takeReport() {
    std::optional<CursorPosition> report = report_;
    report_.reset();
    return report;
}

std::string CursorReportCatcher::release() {
    std::string bytes = std::move(held_);
    held_.clear();
    state_ = State::ground;
    row_ = 0;
    column_ = 0;
    return bytes;
}

}  // namespace zarnobel
