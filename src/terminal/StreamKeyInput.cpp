/*
 * Hands out buffered bytes as keys and reads again only once the buffer is empty, so no unread
 * byte is overwritten. An end or a failed read is kept in end_, which stops further reading and is
 * reported by every later take.
 */
#include "terminal/StreamKeyInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "console/ProgramEnd.h"

namespace zarnobel {

void StreamKeyInput::take(DisplayEvents& events, std::size_t room) {
    if (!holdsKeys() && !end_) {
        readMore();
    }
    // Bytes beyond room stay buffered for the next take.
    for (; room > 0 && holdsKeys(); --room) {
        events.keys.emplace_back(std::string(1, buffer_[position_++]));
        events.keyPressed = true;
    }
    if (!holdsKeys() && end_) {
        events.inputEnd = end_;
    }
}

void StreamKeyInput::readMore() {
    pollfd input{.fd = fd_, .events = POLLIN, .revents = 0};
    // The zero timeout makes poll return at once, so take does not block while no input is ready.
    if (::poll(&input, 1, 0) <= 0) {
        return;
    }
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return;
    }
    if (got < 0) {  // not the end of the keys: the program cannot read them
        end_ = std::make_exception_ptr(
            std::system_error(errno, std::generic_category(), "cannot read standard input"));
    } else if (got == 0) {
        end_ = std::make_exception_ptr(ProgramEnd{0});
    } else {
        position_ = 0;
        count_ = static_cast<std::size_t>(got);
    }
}

}  // namespace zarnobel
