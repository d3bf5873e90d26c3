// The signals whose default action ends the process and that are sent from outside: held off
// while the terminal's state changes. The faults are the other kind (posix/FaultSignals.h).
#pragma once

#include <signal.h>

#include <array>

namespace zarnobel {

inline constexpr std::array outsideEndSignals{
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT,
};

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
