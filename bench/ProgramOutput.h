// What a program under measurement writes to its terminal, read and dropped.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>

namespace bench {

// Reads everything the program writes for the given time; returns the byte count.
inline std::size_t drain(int fd, std::chrono::milliseconds duration) {
    std::size_t total = 0;
    const auto end = std::chrono::steady_clock::now() + duration;
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now()) {
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        if (::poll(&ready, 1, static_cast<int>(left.count()) + 1) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            total += static_cast<std::size_t>(got);
        }
    }
    return total;
}

}  // namespace bench
