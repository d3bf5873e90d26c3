#include "terminal/FdWriter.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zarnobel {

void FdWriter::write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= flushThreshold) {
        flush();
    }
}

void FdWriter::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd ready{.fd = fd_, .events = POLLOUT, .revents = 0};
            ::poll(&ready, 1, -1);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    buffer_.clear();
}

}  // namespace zarnobel
