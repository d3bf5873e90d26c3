#include "terminal/TerminalModes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace zarnobel {
namespace {

// State read by the signal handlers, so it lives outside the object.
struct SavedTerminal {
    int modesFd = -1;  // the terminal whose modes are taken over and put back
    bool restoreModes = false;
    bool restoreCursor = false;
    termios modes{};
    std::array<char, 64> farewell{};
    std::size_t farewellLength = 0;
    std::atomic<bool> givenBack{false};
    int resizePipe[2] = {-1, -1};
};
SavedTerminal saved;

constexpr std::array endSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// A crash still gives the terminal back, then ends as the signal would have ended it.
constexpr std::array crashSignals{SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr char showCursor[] = "\x1b[0m\x1b[?25h";
constexpr char hideCursor[] = "\x1b[?25l";

void writeAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd output{.fd = STDOUT_FILENO, .events = POLLOUT, .revents = 0};
            if (::poll(&output, 1, -1) >= 0 || errno == EINTR) {
                continue;
            }
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Everything from here to the handlers is async-signal-safe: write, poll, tcsetattr, sigaction.
void showTerminalAsFound() {
    if (saved.restoreCursor) {
        writeAll(saved.farewell.data(), saved.farewellLength);
        writeAll(showCursor, sizeof showCursor - 1);
    }
    if (saved.restoreModes) {
        ::tcsetattr(saved.modesFd, TCSANOW, &saved.modes);
    }
}

void makeRaw() {
    termios raw = saved.modes;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(saved.modesFd, TCSANOW, &raw);
}

void takeTerminalOver() {
    if (saved.restoreModes) {
        makeRaw();
    }
    if (saved.restoreCursor) {
        writeAll(hideCursor, sizeof hideCursor - 1);
    }
}

void restoreTerminal() {
    if (!saved.givenBack.exchange(true)) {
        showTerminalAsFound();
    }
}

// Wakes the key wait as a resize does, so that the whole screen is drawn again.
void requestRepaint() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(saved.resizePipe[1], &byte, 1);
}

void onEndSignal(int signalNumber) {
    restoreTerminal();
    ::_exit(128 + signalNumber);
}

void onCrashSignal(int signalNumber) {
    restoreTerminal();
    ::raise(signalNumber);  // installed to reset to the default action, and not blocked here
}

void setAction(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous);

// Stopped from outside (the terminal's own suspend key is off): the terminal is given back while
// the program is stopped and taken over again, screen and all, when it continues.
void onStopSignal(int signalNumber) {
    const int savedErrno = errno;
    const bool held = !saved.givenBack.load();
    if (held) {
        showTerminalAsFound();
    }
    struct sigaction ours {};
    setAction(signalNumber, SIG_DFL, 0, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signalNumber);
    ::raise(signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // the stop takes effect here
    ::sigaction(signalNumber, &ours, nullptr);
    if (held && !saved.givenBack.load()) {
        takeTerminalOver();
        requestRepaint();
    }
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    requestRepaint();
    errno = savedErrno;
}

// Every handler runs with the end and stop signals held off, so that none interrupts another.
void setAction(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int blocked : endSignals) {
        sigaddset(&action.sa_mask, blocked);
    }
    sigaddset(&action.sa_mask, SIGTSTP);
    action.sa_flags = flags;
    ::sigaction(signalNumber, &action, previous);
}

void install(int signalNumber, void (*handler)(int)) {
    setAction(signalNumber, handler, SA_RESTART, nullptr);
}

class BlockedEndSignals {
  public:
    BlockedEndSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signalNumber : endSignals) {
            sigaddset(&set, signalNumber);
        }
        sigaddset(&set, SIGTSTP);
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~BlockedEndSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

  private:
    sigset_t previous_;
};

}  // namespace

TerminalModes::TerminalModes(int inputFd, bool inputIsTerminal, bool outputIsTerminal) {
    BlockedEndSignals blocked;
    // With the keys from a pipe the output terminal is still taken over, so that what is typed
    // there is neither echoed into the screen nor turned into signals.
    saved.modesFd = inputIsTerminal ? inputFd : (outputIsTerminal ? STDOUT_FILENO : -1);
    saved.restoreModes = saved.modesFd >= 0 && ::tcgetattr(saved.modesFd, &saved.modes) == 0;
    saved.restoreCursor = outputIsTerminal;
    saved.givenBack = false;
    if (::pipe2(saved.resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make the wake-up pipe");
    }
    install(SIGWINCH, onResize);
    for (const int signalNumber : endSignals) {
        install(signalNumber, onEndSignal);
    }
    for (const int signalNumber : crashSignals) {
        setAction(signalNumber, onCrashSignal, SA_RESETHAND | SA_NODEFER, nullptr);
    }
    install(SIGTSTP, onStopSignal);
    ::signal(SIGPIPE, SIG_IGN);
    takeTerminalOver();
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
    while (::read(saved.resizePipe[0], bytes, sizeof bytes) > 0) {
        resized = true;
    }
    return resized;
}

}  // namespace zarnobel
