#include "terminal/StreamKeySource.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "console/ProgramEnd.h"

namespace zarnobel {

std::optional<std::string> StreamKeySource::takeKey() {
    while (position_ == count_) {
        wait_.beforeWait();
        // A resize, or the session's limit running out (a bell waiting for its tune to end),
        // wakes the wait early so that the screen can be shown again.
        if (!awaitInputOrWake(fd_, wait_, wait_.waitLimitMs())) {
            continue;
        }
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        if (got < 0) {  // not the end of the keys: the program cannot read them
            throw std::system_error(errno, std::generic_category(), "cannot read standard input");
        }
        if (got == 0) {
            throw ProgramEnd{0};
        }
        position_ = 0;
        count_ = static_cast<std::size_t>(got);
    }
    return std::string(1, buffer_[position_++]);
}

}  // namespace zarnobel
