// Keeps every signal but the faults from helper threads: threads started while a SignalsBlocked
// lives inherit its mask, so the signals the program handles (the ends, the resize) are always
// taken by the main thread, which keeps the terminal's state whole. A fault is taken by the
// thread that caused it, whose handler still gives the terminal back.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

#include "posix/FaultSignals.h"

namespace zarnobel {

class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t allButFaults;
        sigfillset(&allButFaults);
        for (const int fault : faultSignals) {
            sigdelset(&allButFaults, fault);
        }
        ::pthread_sigmask(SIG_SETMASK, &allButFaults, &previous_);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t previous_;
};

template <class Body>
std::thread threadWithoutSignals(Body&& body) {
    const SignalsBlocked blocked;
    return std::thread(std::forward<Body>(body));
}

}  // namespace zarnobel
