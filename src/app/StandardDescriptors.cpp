#include "app/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace zarnobel {
namespace {

bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

constexpr std::array<std::pair<int, std::string_view>, 2> streams{{
    {STDIN_FILENO, "standard input"},
    {STDOUT_FILENO, "standard output"},
}};

}  // namespace

std::string_view closedStandardStream() {
    for (const auto& [fd, name] : streams) {
        if (!isOpen(fd)) {
            return name;
        }
    }
    return {};
}

bool standardErrorIsOpen() {
    return isOpen(STDERR_FILENO);
}

}  // namespace zarnobel
