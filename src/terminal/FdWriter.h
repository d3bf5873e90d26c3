// A buffered TextOutput onto a file descriptor: standard output, the terminal or a pipe.
#pragma once

#include <string>

#include "console/TextOutput.h"

namespace zarnobel {

class FdWriter : public TextOutput {
  public:
    explicit FdWriter(int fd) : fd_(fd) {}
    ~FdWriter() override { flush(); }
    FdWriter(const FdWriter&) = delete;
    FdWriter& operator=(const FdWriter&) = delete;

    void write(std::string_view bytes) override;
    // Writes out everything buffered; a reader that has gone away loses the rest silently.
    void flush();

  private:
    static constexpr std::size_t flushThreshold = 64 * 1024;
    int fd_;
    std::string buffer_;
};

}  // namespace zarnobel
