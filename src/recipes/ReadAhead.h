// Reads a file descriptor in large chunks and hands its bytes out in blocks as small as the
// caller asks for, so that small blocks cost no system call each.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace zarnobel {

class ReadAhead {
  public:
    static constexpr std::size_t defaultCapacity = std::size_t{64} * 1024;

    explicit ReadAhead(std::size_t capacity = defaultCapacity) : capacity_(capacity) {}

    // Reads from descriptor from now on, with nothing held from before. The chunk is allocated
    // by the first attach, which throws std::bad_alloc when there is no room for it.
    void attach(int descriptor);
    // As ::read over the descriptor: the number of bytes copied into `into`, 0 at the end of the
    // file, or -1 with errno set. Interrupted reads are retried.
    ssize_t read(std::span<unsigned char> into);
    // Called after every chunk read from the descriptor, so that a long read can show progress.
    void setAfterEachChunk(std::function<void()> afterChunk) {
        afterChunk_ = std::move(afterChunk);
    }
    // Called with the descriptor before every read from it, so that a read that would wait can
    // be waited for with other things (the keys, a window's close); it may throw to leave.
    void setBeforeEachRead(std::function<void(int)> beforeRead) {
        beforeRead_ = std::move(beforeRead);
    }

  private:
    std::size_t capacity_;
    int descriptor_ = -1;
    std::vector<unsigned char> chunk_;
    std::size_t count_ = 0;
    std::size_t position_ = 0;
    std::function<void()> afterChunk_;
    std::function<void(int)> beforeRead_;
};

}  // namespace zarnobel
