// The faults: signals that arrive in the thread that caused them. They are never held off, since
// a fault in a thread that holds it off ends the process at once, without its handler.
#pragma once

#include <signal.h>

#include <array>

namespace zarnobel {

inline constexpr std::array faultSignals{SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

}  // namespace zarnobel
