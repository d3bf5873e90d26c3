// A buffered TextOutput onto a file descriptor: standard output, the terminal or a pipe.
#pragma once

#include <string>

#include "console/TextOutput.h"

namespace zarnobel {

class FdWriter : public TextOutput {
  public:
    explicit FdWriter(int fd) : fd_(fd) {}
    ~FdWriter() override;
    FdWriter(const FdWriter&) = delete;
    FdWriter& operator=(const FdWriter&) = delete;

    void write(std::string_view bytes) override;
    // Writes out everything buffered. The first write that fails throws OutputFailure; from then
    // on everything written is dropped, so that the way out of the program writes nothing more.
    void flush();
    [[nodiscard]] bool failed() const { return failed_; }

  private:
    static constexpr std::size_t flushThreshold = std::size_t{64} * 1024;
    int fd_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace zarnobel
