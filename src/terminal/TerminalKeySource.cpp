#include "terminal/TerminalKeySource.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>

namespace zarnobel {

TerminalKeySource::TerminalKeySource(int fd, InputWait& wait)
    : fd_(fd), wait_(wait), decoder_(KeyDecoder::forTerminal(fd)) {}

// Keys read before the input ended are still given; the end comes after the last of them. A
// terminal in raw mode ends only when it goes away (hung up, its window closed: EIO), which is
// a failure, not the program's normal end; it matters where the hangup signal is ignored.
std::optional<std::string> TerminalKeySource::takeKey() {
    const bool inputOpen = decoder_.readAvailable();
    if (auto key = decoder_.takeKey()) {
        return key;
    }
    if (!inputOpen) {
        if (decoder_.endError() != 0) {
            throw std::system_error(decoder_.endError(), std::generic_category(),
                                    "cannot read the terminal");
        }
        throw std::runtime_error("cannot read the terminal: it has hung up");
    }
    return std::nullopt;
}

void TerminalKeySource::awaitKey() {
    wait_.beforeWait();
    int limit = wait_.waitLimitMs();
    if (const auto force = decoder_.msUntilForce()) {
        limit = limit < 0 ? *force : std::min(limit, *force);
    }
    awaitInputOrWake(fd_, wait_, limit);
}

void TerminalKeySource::discardPending() {
    ::tcflush(fd_, TCIFLUSH);
    decoder_.readAvailable();
    while (decoder_.takeKey()) {
    }
}

// A resize while waiting shows the screen again at the new size.
void TerminalKeySource::awaitAnyPress() {
    while (!awaitInputOrWake(fd_, wait_, -1)) {
        wait_.beforeWait();
    }
    std::array<char, 256> bytes{};
    [[maybe_unused]] const ssize_t ignored = ::read(fd_, bytes.data(), bytes.size());
}

}  // namespace zarnobel
