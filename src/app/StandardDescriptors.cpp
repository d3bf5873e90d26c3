/*
 * Checks the standard descriptors with fcntl and puts /dev/null behind closed ones. The fill
 * functions open a stream only after isOpen has found it closed, and stop at the first that fails.
 */
#include "app/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <span>
#include <utility>

namespace zarnobel {
namespace {

// Reading the descriptor's flags changes nothing; only EBADF means closed, so another failure
// counts as open.
bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

constexpr std::array<std::pair<int, std::string_view>, 3> streams{{
    {STDIN_FILENO, "standard input"},
    {STDOUT_FILENO, "standard output"},
    {STDERR_FILENO, "standard error"},
}};

// Opened in order, so the lowest free number is the stream's own.
bool openOnNull(int fd) {
    int opened = -1;
    do {
        opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        return false;
    }
    // With 0 and 2 closed and fd 2 asked for, open returns 0: dup2 copies it to 2, and 0 is closed
    // again.
    if (opened != fd) {
        const bool moved = ::dup2(opened, fd) == fd;
        ::close(opened);
        return moved;
    }
    return true;
}

}  // namespace

std::string_view closedStandardStream() {
    for (const auto& [fd, name] : std::span(streams).first(2)) {
        if (!isOpen(fd)) {
            return name;
        }
    }
    return {};
}

bool standardErrorIsOpen() {
    return isOpen(STDERR_FILENO);
}

bool fillClosedStandardError() {
    return isOpen(STDERR_FILENO) || openOnNull(STDERR_FILENO);
}

std::string_view fillClosedStandardStreams() {
    for (const auto& [fd, name] : streams) {
        if (!isOpen(fd) && !openOnNull(fd)) {
            return name;
        }
    }
    return {};
}

}  // namespace zarnobel
