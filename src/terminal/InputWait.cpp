#include "terminal/InputWait.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace zarnobel {
namespace {

// poll's timeout: milliseconds rounded up, so that the wait never ends before its deadline.
int pollTimeout(std::optional<DisplayClock::time_point> until) {
    if (!until) {
        return -1;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - DisplayClock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 60'000));
}

}  // namespace

void awaitInput(int inputFd, int wakeFd, std::optional<DisplayClock::time_point> until) {
    std::array<pollfd, 2> fds{{{.fd = inputFd, .events = POLLIN, .revents = 0},
                               {.fd = wakeFd, .events = POLLIN, .revents = 0}}};
    ::poll(fds.data(), fds.size(), pollTimeout(until));
}

}  // namespace zarnobel
