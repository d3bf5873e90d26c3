// A link to the recipe file swapped for a link to a device between the first look at its name and
// the open, the race a swap loop hits now and then, made certain: the open runs in a child traced
// system call by system call, and the link is swapped right after the first call that names it.
// No descriptor the child opens for reading may then be a device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/FatalError.h"
#include "recipes/RecipeFile.h"

namespace zarnobel {
namespace {

namespace fs = std::filesystem;

void* asArgument(std::uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

// The calls that take a path as their second argument and may be the first look at the name.
bool namesAPath(std::uint64_t call) {
    return call == SYS_openat || call == SYS_newfstatat || call == SYS_statx;
}

std::string pathInChild(pid_t child, std::uint64_t address) {
    std::array<char, 512> bytes{};
    const iovec local{.iov_base = bytes.data(), .iov_len = bytes.size() - 1};
    const iovec remote{.iov_base = reinterpret_cast<void*>(address), .iov_len = bytes.size() - 1};
    if (::process_vm_readv(child, &local, 1, &remote, 1, 0) <= 0) {
        return {};
    }
    return bytes.data();
}

bool isDevice(pid_t child, long descriptor) {
    struct stat status {};
    const std::string path = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(descriptor);
    return ::stat(path.c_str(), &status) == 0 &&
           (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
}

struct TracedOpen {
    int exitStatus = -1;         // 0: the file was read; else the fatal error's number
    bool swapped = false;        // the link was swapped during the open
    bool openedADevice = false;  // a descriptor for reading came back on a device
};

// In the child: opens the link and reads its first line; exits 0 when it is the file's.
[[noreturn]] void openAndRead(const fs::path& link) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    try {
        RecipeFile recipes;
        recipes.open(link.string());
        ::_exit(!recipes.atEnd() && recipes.readLine() == "regular" ? 0 : 1);
    } catch (const FatalErrorRaised& error) {
        ::_exit(error.errorNumber);
    }
    ::_exit(2);
}

TracedOpen traceTheOpen(const fs::path& link, const fs::path& deviceLink) {
    TracedOpen traced;
    const pid_t child = ::fork();
    if (child == 0) {
        openAndRead(link);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             asArgument(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    bool namingCallPending = false;
    bool readingOpenPending = false;
    int signalToPass = 0;
    while (::ptrace(PTRACE_SYSCALL, child, nullptr, asArgument(signalToPass)) == 0 &&
           ::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        signalToPass = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signalToPass = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info call{};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, child, asArgument(sizeof call), &call);
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY) {
            const bool names = namesAPath(call.entry.nr);
            namingCallPending =
                names && !traced.swapped && pathInChild(child, call.entry.args[1]) == link.string();
            readingOpenPending = call.entry.nr == SYS_openat && (call.entry.args[2] & O_PATH) == 0;
        } else if (call.op == PTRACE_SYSCALL_INFO_EXIT) {
            if (namingCallPending) {
                fs::rename(deviceLink, link);
                traced.swapped = true;
            }
            if (readingOpenPending && call.exit.rval >= 0 && isDevice(child, call.exit.rval)) {
                traced.openedADevice = true;
            }
            namingCallPending = false;
            readingOpenPending = false;
        }
    }
    if (WIFEXITED(status)) {
        traced.exitStatus = WEXITSTATUS(status);
    }
    return traced;
}

TEST(RecipeFile, ALinkSwappedForADeviceAfterTheFirstLookOpensNoDevice) {
    std::string pattern = (fs::temp_directory_path() / "recipe-swap-XXXXXX").string();
    const fs::path directory = ::mkdtemp(pattern.data());
    std::ofstream(directory / "regular.lst", std::ios::binary) << "regular\r\n";
    fs::create_symlink(directory / "regular.lst", directory / "recipe.lst");
    fs::create_symlink("/dev/null", directory / "device.lst");

    const TracedOpen traced = traceTheOpen(directory / "recipe.lst", directory / "device.lst");
    fs::remove_all(directory);
    ASSERT_TRUE(traced.swapped) << "no call named the file";
    EXPECT_FALSE(traced.openedADevice);
    EXPECT_EQ(traced.exitStatus, 0) << "the file as it was at the first look is read";
}

}  // namespace
}  // namespace zarnobel
