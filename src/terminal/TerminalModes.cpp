#include "terminal/TerminalModes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "posix/FaultSignals.h"
#include "posix/WriteAll.h"
#include "terminal/EndSignals.h"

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
    bool keysFromTerminal = false;
    bool restoreModes = false;
    bool restoreCursor = false;
    termios modes{};
    std::array<char, 96> farewell{};
    std::size_t farewellLength = 0;
    std::array<char, 16> frameBegin{};
    std::size_t frameBeginLength = 0;
    std::array<char, 32> frameEnd{};
    std::size_t frameEndLength = 0;
    std::atomic<bool> presenting{false};
    std::atomic<bool> givenBack{false};
    int resizePipe[2] = {-1, -1};
};
SavedTerminal saved;

constexpr char showCursor[] = "\x1b[0m\x1b[?25h";
constexpr char hideCursor[] = "\x1b[?25l";

void writeAll(const char* bytes, std::size_t length) {
    zarnobel::writeAll(STDOUT_FILENO, bytes, length);  // a terminal gone away takes nothing more
}

// Everything from here to the handlers is async-signal-safe: write, poll, tcsetattr, sigaction.
void showTerminalAsFound() {
    if (saved.restoreCursor) {
        if (saved.presenting.load()) {
            writeAll(saved.frameEnd.data(), saved.frameEndLength);
        }
        writeAll(saved.farewell.data(), saved.farewellLength);
        writeAll(showCursor, sizeof showCursor - 1);
    }
    if (saved.restoreModes) {
        ::tcsetattr(saved.modesFd, TCSANOW, &saved.modes);
    }
}

bool makeRaw() {
    termios raw = saved.modes;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // The presenter writes every carriage return itself; a line feed turned into CR LF would
    // send each of them twice.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return ::tcsetattr(saved.modesFd, TCSANOW, &raw) == 0;
}

// With the keys from a pipe nothing reads the terminal: what is typed there is not echoed into
// the screen, and its signal keys (Ctrl-C, Ctrl-\, Ctrl-Z) stay signals, so that a program that
// never stops feeding keys can still be stopped from its terminal.
bool makeQuiet() {
    termios quiet = saved.modes;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON);
    return ::tcsetattr(saved.modesFd, TCSANOW, &quiet) == 0;
}

// The error number of the terminal's refusal of its new modes, or 0. The handlers that take it
// over again after a stop have no one to tell and leave it so; at start it ends the program.
int takeTerminalOver() {
    int refusal = 0;
    if (saved.restoreModes && !(saved.keysFromTerminal ? makeRaw() : makeQuiet())) {
        refusal = errno;
    }
    if (saved.restoreCursor) {
        writeAll(hideCursor, sizeof hideCursor - 1);
        if (saved.presenting.load()) {
            writeAll(saved.frameBegin.data(), saved.frameBeginLength);
        }
    }
    return refusal;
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

// Every signal that would end the program gives the terminal back first, then ends it as it
// would have: the handler was reset to the default action on entry, and the signal raised again
// takes effect once it is no longer held off.
void onEndSignal(int signalNumber) {
    restoreTerminal();
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signalNumber);
    ::raise(signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
    ::_exit(128 + signalNumber);  // not reached
}

void setAction(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous);

// A write to a pipe or socket whose reader has gone raises SIGPIPE in the writer itself; that
// write fails with EPIPE, which ends the program in order, so it is not an end here. A SIGPIPE
// sent by another process ends the program as any other end signal does.
void onPipeSignal(int signalNumber, siginfo_t* info, void*) {
    if (info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid()) {
        return;
    }
    setAction(signalNumber, SIG_DFL, 0, nullptr);
    onEndSignal(signalNumber);
}

// Stopped from outside or by the terminal's suspend key (on only while the keys come from a
// pipe): the terminal is given back while the program is stopped.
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

// However the program was stopped (SIGSTOP cannot be caught), the shell has put its own modes
// back meanwhile: the terminal is taken over again and the whole screen drawn anew.
void onContinue(int) {
    const int savedErrno = errno;
    if (!saved.givenBack.load()) {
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

// The signals from outside that end, stop or continue the program.
sigset_t heldOffSignals() {
    sigset_t set = outsideEndSignalSet();
    sigaddset(&set, SIGPIPE);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    return set;
}

// Every handler runs with the end and stop signals from outside held off, so that none
// interrupts another.
void setAction(int signalNumber, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = heldOffSignals();
    action.sa_flags = flags;
    ::sigaction(signalNumber, &action, previous);
}

void install(int signalNumber, void (*handler)(int)) {
    setAction(signalNumber, handler, SA_RESTART, nullptr);
}

// One call per signal: the handler goes in and the action it replaces comes back. A signal that
// was ignored when the program started (nohup's SIGHUP, a background job's SIGINT) ends nothing,
// so it is ignored again at once.
void installUnlessIgnored(int signalNumber, const struct sigaction& action) {
    struct sigaction found {};
    if (::sigaction(signalNumber, &action, &found) == 0 && found.sa_handler == SIG_IGN) {
        ::sigaction(signalNumber, &found, nullptr);
    }
}

void installEndHandler(int signalNumber, int flags) {
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    action.sa_mask = heldOffSignals();
    action.sa_flags = static_cast<int>(static_cast<unsigned>(flags) | SA_RESETHAND);
    installUnlessIgnored(signalNumber, action);
}

void installPipeHandler() {
    struct sigaction action {};
    action.sa_sigaction = onPipeSignal;
    action.sa_mask = heldOffSignals();
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    installUnlessIgnored(SIGPIPE, action);
}

// The faults' handler runs on a stack of its own, so that a stack overflow still gives the
// terminal back.
void installEndHandlers() {
    static std::array<char, std::size_t{64} * 1024> faultStack;
    const stack_t stack{.ss_sp = faultStack.data(), .ss_flags = 0, .ss_size = faultStack.size()};
    const bool ownStack = ::sigaltstack(&stack, nullptr) == 0;
    for (const int signalNumber : faultSignals) {
        installEndHandler(signalNumber, SA_NODEFER | (ownStack ? SA_ONSTACK : 0));
    }
    const sigset_t outside = outsideEndSignalSet();
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        if (sigismember(&outside, signalNumber) == 1) {
            installEndHandler(signalNumber, 0);
        }
    }
}

class HeldOff {
  public:
    explicit HeldOff(const sigset_t& set) { ::sigprocmask(SIG_BLOCK, &set, &previous_); }
    ~HeldOff() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    HeldOff(const HeldOff&) = delete;
    HeldOff& operator=(const HeldOff&) = delete;

  private:
    sigset_t previous_;
};

class BlockedEndSignals : HeldOff {
  public:
    BlockedEndSignals() : HeldOff(heldOffSignals()) {}
};

sigset_t everySignal() {
    sigset_t set;
    sigfillset(&set);
    return set;
}

}  // namespace

// Every signal is held off while the handlers go in, the faults too (none can come from the
// calls made here), so that none finds a handler that is about to give way to an ignored action.
TerminalModes::TerminalModes(int inputFd, bool inputIsTerminal, bool outputIsTerminal) {
    const HeldOff blocked(everySignal());
    // With the keys from a pipe the output terminal is still taken over, so that what is typed
    // there is not echoed into the screen.
    saved.modesFd = inputIsTerminal ? inputFd : (outputIsTerminal ? STDOUT_FILENO : -1);
    saved.keysFromTerminal = inputIsTerminal;
    saved.restoreModes = saved.modesFd >= 0 && ::tcgetattr(saved.modesFd, &saved.modes) == 0;
    saved.restoreCursor = outputIsTerminal;
    saved.givenBack = false;
    if (::pipe2(saved.resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make the wake-up pipe");
    }
    install(SIGWINCH, onResize);
    installEndHandlers();
    install(SIGTSTP, onStopSignal);
    install(SIGCONT, onContinue);
    installPipeHandler();
    if (const int refusal = takeTerminalOver(); refusal != 0) {
        restoreTerminal();
        throw std::system_error(refusal, std::generic_category(),
                                "cannot set the terminal's modes");
    }
}

void TerminalModes::setFarewell(std::string_view bytes) {
    BlockedEndSignals blocked;
    saved.farewellLength = std::min(bytes.size(), saved.farewell.size());
    std::memcpy(saved.farewell.data(), bytes.data(), saved.farewellLength);
}

void TerminalModes::setFrameBounds(std::string_view begin, std::string_view end) {
    BlockedEndSignals blocked;
    saved.frameBeginLength = std::min(begin.size(), saved.frameBegin.size());
    std::memcpy(saved.frameBegin.data(), begin.data(), saved.frameBeginLength);
    saved.frameEndLength = std::min(end.size(), saved.frameEnd.size());
    std::memcpy(saved.frameEnd.data(), end.data(), saved.frameEndLength);
}

void TerminalModes::setPresenting(bool presenting) {
    saved.presenting = presenting;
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
