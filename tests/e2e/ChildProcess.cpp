/*
 * Prepares environments and pointer arrays for child processes, and polls with a deadline for a
 * state or for a child's end. The polling functions look at least once, even with a timeout of
 * zero, and report a passed deadline in their result.
 */
#include "ChildProcess.h"

#include <sys/wait.h>

#include <string>
#include <string_view>
#include <thread>

extern char** environ;

namespace zarnobel::e2e {

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // An overridden variable is left out here and added below, so its name does not appear
        // twice.
        if (!overrides.contains(std::string(variable.substr(0, variable.find('='))))) {
            environment.emplace_back(variable);
        }
    }
    for (const auto& [name, value] : overrides) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool holdsOpen(pid_t process, const std::filesystem::path& file) {
    std::error_code error;
    // The links under /proc hold resolved paths, so the wanted one is resolved too; a file that
    // does not exist counts as not open.
    const auto wanted = std::filesystem::canonical(file, error);
    if (error) {
        return false;
    }
    const auto descriptors = std::filesystem::path("/proc") / std::to_string(process) / "fd";
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
        // A descriptor closed between the listing and this read is passed over without ending the
        // search.
        std::error_code unreadable;
        const auto target = std::filesystem::read_symlink(entry.path(), unreadable);
        if (!unreadable && target == wanted) {
            return true;
        }
    }
    return false;
}

std::optional<int> reapWithin(pid_t child, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs.
        if (::waitpid(child, &status, WNOHANG) == child) {
            // A child ended by SIGTERM, signal 15, gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

}  // namespace zarnobel::e2e
