// Keys from a standard input that is not the terminal: every byte is a one-character key text,
// read only as keys are wanted, so none is ever dropped. The end of the input ends the program as
// its normal end does; a read that fails is no end: it ends the program with the cause named.
#pragma once

#include <array>
#include <cstddef>

#include "terminal/KeyInput.h"

namespace zarnobel {

class StreamKeyInput : public KeyInput {
  public:
    explicit StreamKeyInput(int fd) : fd_(fd) {}

    [[nodiscard]] int fd() const override { return fd_; }
    void take(DisplayEvents& events, std::size_t room) override;
    [[nodiscard]] bool holdsKeys() const override { return position_ < count_; }
    [[nodiscard]] bool holdsBackKeys() const override { return true; }
    [[nodiscard]] std::optional<DisplayClock::time_point> deadline() const override {
        return std::nullopt;
    }

  private:
    void readMore();

    int fd_;
    std::array<char, 4096> buffer_{};
    std::size_t position_ = 0;
    std::size_t count_ = 0;
    std::exception_ptr end_;
};

}  // namespace zarnobel
