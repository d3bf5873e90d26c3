// The signals whose default action ends the process, in two kinds. Those sent from outside are
// held off while the terminal's state changes. The faults arrive in the thread that caused them
// and are never held off: a fault in a thread that holds it off ends the process at once,
// without its handler.
#pragma once

#include <signal.h>

#include <array>

namespace zarnobel {

inline constexpr std::array outsideEndSignals{
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT,
};

inline constexpr std::array faultSignals{SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

// The signals sent from outside that end the process: the list above and the real-time signals.
inline sigset_t outsideEndSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : outsideEndSignals) {
        sigaddset(&set, signalNumber);
    }
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        sigaddset(&set, signalNumber);
    }
    return set;
}

}  // namespace zarnobel
