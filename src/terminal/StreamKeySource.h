// Keys from a standard input that is not the terminal: every byte is a one-character key text,
// and the end of the input ends the program as its normal end does. A read that fails is no end:
// it throws std::system_error, which ends the program with the cause named.
#pragma once

#include <array>
#include <cstddef>

#include "console/Keyboard.h"
#include "terminal/InputWait.h"

namespace zarnobel {

class StreamKeySource : public KeySource {
  public:
    StreamKeySource(int fd, InputWait& wait) : fd_(fd), wait_(wait) {}

    std::optional<std::string> takeKey() override;
    void awaitKey() override {}

  private:
    int fd_;
    InputWait& wait_;
    std::array<char, 4096> buffer_{};
    std::size_t position_ = 0;
    std::size_t count_ = 0;
};

}  // namespace zarnobel
