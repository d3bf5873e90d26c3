#include "terminal/InputWait.h"

#include <poll.h>

#include <array>

namespace zarnobel {

bool awaitInputOrWake(int fd, InputWait& wait, int limitMs) {
    std::array<pollfd, 2> fds{{{.fd = fd, .events = POLLIN, .revents = 0},
                               {.fd = wait.wakeFd(), .events = POLLIN, .revents = 0}}};
    if (::poll(fds.data(), fds.size(), limitMs) <= 0) {
        return false;
    }
    if (fds[1].revents != 0) {
        wait.onWake();
    }
    return fds[0].revents != 0;
}

}  // namespace zarnobel
