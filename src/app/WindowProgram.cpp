#include "app/WindowProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/ProgramRun.h"

namespace zarnobel {
namespace {

constexpr std::string_view windowProgramName = "zarnobel-window";

// The folders to look in, from the running program's own path.
std::vector<std::filesystem::path> candidates() {
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        return {};
    }
    const std::filesystem::path folder = self.parent_path();
    return {folder / windowProgramName,
            (folder / ZARNOBEL_WINDOW_PROGRAM_FROM_BINARY / windowProgramName).lexically_normal()};
}

}  // namespace

int startWindowProgram(char** argv) {
    int lastError = ENOENT;
    for (const std::filesystem::path& program : candidates()) {
        ::execv(program.c_str(), argv);
        lastError = errno;  // only returns where it could not start the program
    }
    tell("cannot start the window program " + std::string(windowProgramName) + ": " +
         std::strerror(lastError));
    return EXIT_FAILURE;
}

}  // namespace zarnobel
