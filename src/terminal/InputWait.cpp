/*
 * Turns an optional deadline into a poll timeout and reports, slot by slot, which descriptors woke
 * the wait.
 */
#include "terminal/InputWait.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>

namespace zarnobel {
namespace {

// poll's timeout: milliseconds rounded up, so that the wait never ends before its deadline.
int pollTimeout(std::optional<DisplayClock::time_point> until) {
    if (!until) {
        return -1;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - DisplayClock::now());
    // A deadline already past gives 0, so poll returns at once.
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 60'000));
}

}  // namespace

std::array<bool, waitedDescriptors> awaitInput(const std::array<int, waitedDescriptors>& fds,
                                               std::optional<DisplayClock::time_point> until) {
    std::array<pollfd, waitedDescriptors> polled{};
    for (std::size_t at = 0; at < fds.size(); ++at) {
        polled[at] = {.fd = fds[at], .events = POLLIN, .revents = 0};
    }
    std::array<bool, waitedDescriptors> readable{};
    // Zero (timed out) and -1 (failed, say interrupted by a signal) both leave every slot false.
    if (::poll(polled.data(), polled.size(), pollTimeout(until)) > 0) {
        for (std::size_t at = 0; at < fds.size(); ++at) {
            // A hangup or error counts too, though only POLLIN was asked for.
            readable[at] = polled[at].revents != 0;
        }
    }
    return readable;
}

}  // namespace zarnobel
