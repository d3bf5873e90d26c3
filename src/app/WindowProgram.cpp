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

// The first failure that is not a missing file is the one told: a window program that is there
// but cannot run says why, even where the next candidate is missing.
int startWindowProgram(char** argv) {
    int firstError = ENOENT;
    for (const std::filesystem::path& program : candidates()) {
        ::execv(program.c_str(), argv);  // only returns where it could not start the program
        if (firstError == ENOENT) {
            firstError = errno;
        }
    }
    tell("cannot start the window program " + std::string(windowProgramName) + ": " +
         std::strerror(firstError));
    return EXIT_FAILURE;
}

}  // namespace zarnobel
