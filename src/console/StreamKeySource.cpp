#include "StreamKeySource.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "ProgramEnd.h"

namespace zarnobel {

std::optional<std::string> StreamKeySource::takeKey() {
    while (position_ == count_) {
        wait_.beforeWait();
        if (!awaitInput()) {
            continue;
        }
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            throw ProgramEnd{0};
        }
        position_ = 0;
        count_ = static_cast<std::size_t>(got);
    }
    return std::string(1, buffer_[position_++]);
}

// Waits for input, or for its end; a resize, or the session's limit running out (a bell waiting
// for its tune to end), wakes the wait early so that the screen can be shown again.
bool StreamKeySource::awaitInput() {
    std::array<pollfd, 2> fds{{{.fd = fd_, .events = POLLIN, .revents = 0},
                               {.fd = wait_.wakeFd(), .events = POLLIN, .revents = 0}}};
    if (::poll(fds.data(), fds.size(), wait_.waitLimitMs()) <= 0) {
        return false;
    }
    if (fds[1].revents != 0) {
        wait_.onWake();
    }
    return fds[0].revents != 0;
}

}  // namespace zarnobel
