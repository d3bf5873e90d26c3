/*
 * Serves small reads from one large chunk and goes to the descriptor only when position_ has
 * caught up with count_; attach must come first, since it sizes the chunk.
 */
#include "recipes/ReadAhead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zarnobel {

void ReadAhead::attach(int descriptor) {
    chunk_.resize(capacity_);
    descriptor_ = descriptor;
    count_ = 0;
    position_ = 0;
}

ssize_t ReadAhead::read(std::span<unsigned char> into) {
    if (position_ == count_) {
        if (beforeRead_) {
            beforeRead_(descriptor_);
        }
        ssize_t got = -1;
        do {
            got = ::read(descriptor_, chunk_.data(), chunk_.size());
        } while (got < 0 && errno == EINTR);
        if (afterChunk_) {
            afterChunk_();
        }
        if (got <= 0) {
            return got;
        }
        count_ = static_cast<std::size_t>(got);
        position_ = 0;
    }
    // A short count is not the end: a full 65536-byte chunk taken in blocks of 79 finishes with
    // one of 45.
    const std::size_t copied = std::min(into.size(), count_ - position_);
    std::memcpy(into.data(), chunk_.data() + position_, copied);
    position_ += copied;
    return static_cast<ssize_t>(copied);
}

}  // namespace zarnobel
