#include "terminal/TerminalKeyInput.h"

#include <stdexcept>
#include <system_error>

namespace zarnobel {
namespace {

// 1 MB at the decoder's 256 bytes a read: all of a paste, but not an endless flood at once.
constexpr int maxReadsPerTake = 4096;

// A terminal in raw mode ends only when it goes away (hung up, its window closed: EIO), which is
// a failure, not the program's normal end; it matters where the hangup signal is ignored.
std::exception_ptr terminalGone(int error) {
    if (error != 0) {
        return std::make_exception_ptr(
            std::system_error(error, std::generic_category(), "cannot read the terminal"));
    }
    return std::make_exception_ptr(std::runtime_error("cannot read the terminal: it has hung up"));
}

}  // namespace

TerminalKeyInput::TerminalKeyInput(int fd, const unibi_term* entry, std::string_view terminalType)
    : fd_(fd), decoder_(KeyDecoder::forTerminal(fd, entry, terminalType)) {}

// Keys read before the input ended are still given; the end comes after the last of them.
void TerminalKeyInput::take(DisplayEvents& events, std::size_t room) {
    bool open = true;
    for (int reads = 0; reads < maxReadsPerTake; ++reads) {
        const std::uint64_t before = decoder_.bytesArrived();
        open = decoder_.readAvailable();
        const bool arrived = decoder_.bytesArrived() != before;
        events.keyPressed = events.keyPressed || arrived;
        while (auto key = decoder_.takeKey()) {
            if (std::string text = keyTextOf(*key); events.keys.size() < room && !text.empty()) {
                events.keys.push_back(std::move(text));
            }
        }
        if (!arrived || !open) {
            break;
        }
    }
    if (!open) {
        events.inputEnd = terminalGone(decoder_.endError());
    }
}

std::optional<DisplayClock::time_point> TerminalKeyInput::deadline() const {
    if (const auto force = decoder_.msUntilForce()) {
        return DisplayClock::now() + std::chrono::milliseconds(*force);
    }
    return std::nullopt;
}

}  // namespace zarnobel
