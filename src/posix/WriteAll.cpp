/*
 * Loops over write until the whole run is taken, moving the pointer and the remaining length
 * together, so a partial write resumes at the first unwritten byte.
 */
#include "posix/WriteAll.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zarnobel {

int writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{.fd = fd, .events = POLLOUT, .revents = 0};
            // Waits without a time limit; an interrupted poll just leads back to write, which
            // decides again.
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
                return errno;
            }
        } else {
            return written < 0 ? errno : EIO;
        }
    }
    return 0;
}

}  // namespace zarnobel
