/*
 * Feeds a terminal's bytes to a KeyDecoder and hands out its keys one at a time. awaitKey sleeps
 * in poll on the input and the wake descriptor together and takes no key itself, so a caller goes
 * back to takeKey afterwards.
 */
#include "TerminalKeySource.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "ProgramEnd.h"

namespace zarnobel {

TerminalKeySource::TerminalKeySource(int fd, InputWait& wait)
    : fd_(fd), wait_(wait), decoder_(KeyDecoder::forTerminal(fd)) {}

// Keys read before the input ended are still given; the end comes after the last of them.
std::optional<std::string> TerminalKeySource::takeKey() {
    const bool inputOpen = decoder_.readAvailable();
    if (auto key = decoder_.takeKey()) {
        return key;
    }
    if (!inputOpen) {
        throw ProgramEnd{0};
    }
    return std::nullopt;
}

void TerminalKeySource::awaitKey() {
    wait_.beforeWait();
    int limit = wait_.waitLimitMs();
    if (const auto force = decoder_.msUntilForce()) {
        // A negative limit makes poll wait without end, so the decoder's time then replaces it;
        // otherwise the shorter wins: 500 and 50 wait 50 ms.
        limit = limit < 0 ? *force : std::min(limit, *force);
    }
    std::array<pollfd, 2> fds{{{.fd = fd_, .events = POLLIN, .revents = 0},
                               {.fd = wait_.wakeFd(), .events = POLLIN, .revents = 0}}};
    if (::poll(fds.data(), fds.size(), limit) > 0 && fds[1].revents != 0) {
        wait_.onWake();
    }
}

void TerminalKeySource::discardPending() {
    ::tcflush(fd_, TCIFLUSH);
    // The flush reaches only bytes still in the kernel; keys the decoder holds are drained here.
    decoder_.readAvailable();
    while (decoder_.takeKey()) {
    }
}

// A resize while waiting shows the screen again at the new size.
void TerminalKeySource::awaitAnyPress() {
    std::array<pollfd, 2> fds{{{.fd = fd_, .events = POLLIN, .revents = 0},
                               {.fd = wait_.wakeFd(), .events = POLLIN, .revents = 0}}};
    while (::poll(fds.data(), fds.size(), -1) < 0 || fds[0].revents == 0) {
        if (fds[1].revents != 0) {
            wait_.beforeWait();
        }
    }
    std::array<char, 256> bytes{};
    [[maybe_unused]] const ssize_t ignored = ::read(fd_, bytes.data(), bytes.size());
}

}  // namespace zarnobel
