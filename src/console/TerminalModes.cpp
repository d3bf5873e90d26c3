/*
 * Puts the terminal into raw mode with the cursor hidden, and restores it at most once in the life
 * of the process, through giveBack or a signal that ends the program. Normal code and the signal
 * handlers share one file-level record, which normal code touches with the end signals blocked
 * wherever a half-made change could matter. A resize only puts a byte into a pipe, which wakes a
 * poll on resizeFd and is drained by takeResize.
 */
#include "TerminalModes.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace zarnobel {
namespace {

// State read by the signal handlers, so it lives outside the object.
struct SavedTerminal {
    int inputFd = -1;
    bool restoreModes = false;
    bool restoreCursor = false;
    termios modes{};
    std::array<char, 64> farewell{};
    std::size_t farewellLength = 0;
    volatile sig_atomic_t givenBack = 0;
    int resizePipe[2] = {-1, -1};
};
SavedTerminal saved;

constexpr std::array endSignals{SIGTERM, SIGHUP, SIGINT};
constexpr char showCursor[] = "\x1b[0m\x1b[?25h";
constexpr char hideCursor[] = "\x1b[?25l";

// Goes on after a partial or interrupted write and gives up silently on any other failure, as a
// signal handler has nobody to report to.
void writeAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Async-signal-safe: only write and tcsetattr.
void restoreTerminal() {
    if (saved.givenBack) {
        return;
    }
    saved.givenBack = 1;
    if (saved.restoreCursor) {
        // The farewell goes first, so that the attribute reset in showCursor also ends any colours
        // it sets.
        writeAll(saved.farewell.data(), saved.farewellLength);
        writeAll(showCursor, sizeof showCursor - 1);
    }
    if (saved.restoreModes) {
        ::tcsetattr(saved.inputFd, TCSANOW, &saved.modes);
    }
}

void onEndSignal(int signalNumber) {
    // Must come before _exit, which runs no destructors. SIGTERM, number 15, ends with status 143.
    restoreTerminal();
    ::_exit(128 + signalNumber);
}

void onResize(int) {
    // The handler may run between a failed call and the test of its errno, so the value is put
    // back.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(saved.resizePipe[1], &byte, 1);
    errno = savedErrno;
}

void install(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int blocked : endSignals) {
        // Keeps a second end signal from breaking into a handler that is still restoring.
        sigaddset(&action.sa_mask, blocked);
    }
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

void makeRaw(int fd) {
    // Works on a copy, as saved.modes must stay as found for the restore.
    termios raw = saved.modes;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    // Without ISIG, Ctrl-C arrives as byte 3 instead of raising SIGINT.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &raw);
}

class BlockedEndSignals {
  public:
    BlockedEndSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signalNumber : endSignals) {
            sigaddset(&set, signalNumber);
        }
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    // Puts back the earlier mask; a signal held meanwhile is delivered then.
    ~BlockedEndSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

  private:
    sigset_t previous_;
};

}  // namespace

TerminalModes::TerminalModes(int inputFd, bool inputIsTerminal, bool outputIsTerminal) {
    BlockedEndSignals blocked;
    saved.inputFd = inputFd;
    saved.restoreModes = inputIsTerminal && ::tcgetattr(inputFd, &saved.modes) == 0;
    saved.restoreCursor = outputIsTerminal;
    if (::pipe2(saved.resizePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        install(SIGWINCH, onResize);
    }
    for (const int signalNumber : endSignals) {
        install(signalNumber, onEndSignal);
    }
    ::signal(SIGPIPE, SIG_IGN);
    if (saved.restoreModes) {
        makeRaw(inputFd);
    }
    if (outputIsTerminal) {
        writeAll(hideCursor, sizeof hideCursor - 1);
    }
}

void TerminalModes::setFarewell(std::string_view bytes) {
    BlockedEndSignals blocked;
    saved.farewellLength = std::min(bytes.size(), saved.farewell.size());
    std::memcpy(saved.farewell.data(), bytes.data(), saved.farewellLength);
}

void TerminalModes::giveBack() {
    BlockedEndSignals blocked;
    restoreTerminal();
}

int TerminalModes::resizeFd() const {
    return saved.resizePipe[0];
}

bool TerminalModes::takeResize() {
    char bytes[64];
    bool resized = false;
    // Several resizes collapse into one true; the non-blocking read fails once the pipe is empty
    // and ends the loop.
    while (::read(saved.resizePipe[0], bytes, sizeof bytes) > 0) {
        resized = true;
    }
    return resized;
}

}  // namespace zarnobel
