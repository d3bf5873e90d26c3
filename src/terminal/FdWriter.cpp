#include "terminal/FdWriter.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/OutputFailure.h"

namespace zarnobel {

FdWriter::~FdWriter() {
    try {
        flush();
    } catch (const OutputFailure&) {  // too late to tell: the end is already under way
    }
}

void FdWriter::write(std::string_view bytes) {
    if (failed_) {
        return;
    }
    buffer_ += bytes;
    if (buffer_.size() >= flushThreshold) {
        flush();
    }
}

void FdWriter::flush() {
    if (failed_) {
        buffer_.clear();
        return;
    }
    std::size_t done = 0;
    int error = 0;
    while (done < buffer_.size() && error == 0) {
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{.fd = fd_, .events = POLLOUT, .revents = 0};
            ::poll(&ready, 1, -1);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            error = written < 0 ? errno : EIO;  // a write of nothing would never end
        }
    }
    buffer_.clear();
    if (error != 0) {
        failed_ = true;
        throw OutputFailure(error);
    }
}

}  // namespace zarnobel
