// Writes all of a run of bytes to a descriptor, through interrupted and partial writes, waiting
// where a non-blocking descriptor is full. Async-signal-safe: only write and poll.
#pragma once

#include <cstddef>

namespace zarnobel {

// 0 once every byte is written, else the error number of the write that failed (EIO for a write
// that took nothing, which would never end).
int writeAll(int fd, const char* bytes, std::size_t length);

}  // namespace zarnobel
