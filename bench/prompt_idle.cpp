// What the program costs while a prompt waits for a key: the bytes it writes to the terminal in
// 2 s (goal 0), its CPU time in 5 s as a share of the wall time (goal at most 0.5 %) and the
// wake-ups of all its threads in those 5 s, counted as context switches (goal 0). The
// program runs in a pseudo-terminal; it is measured at the main menu's prompt, at a sub-menu's
// prompt and at a page's any-key prompt (the last two are drawn before every poll). The baseline
// is the wall time itself.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProcessCost.h"
#include "ProgramOutput.h"

namespace {

using bench::contextSwitches;
using bench::cpuSeconds;
using bench::drain;

using Clock = std::chrono::steady_clock;

}  // namespace

int main() {
    winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("COLORTERM", "truecolor", 1);
        ::chdir("/tmp");
        ::execl(ZARNOBEL_BINARY, ZARNOBEL_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    drain(master, std::chrono::milliseconds(1500));  // title screen and its tune
    struct Prompt {
        const char* name;
        const char* keyToReachIt;
    };
    constexpr Prompt prompts[] = {
        {"main menu", "x"}, {"supplies sub-menu", "1"}, {"malts page", "1"}};
    for (const Prompt& prompt : prompts) {
        [[maybe_unused]] const ssize_t sent = ::write(master, prompt.keyToReachIt, 1);
        const std::size_t drawnBytes = drain(master, std::chrono::milliseconds(1500));
        const std::size_t idleBytes = drain(master, std::chrono::milliseconds(2000));
        const double cpuBefore = cpuSeconds(pid);
        const long switchesBefore = contextSwitches(pid);
        const auto wallBefore = Clock::now();
        drain(master, std::chrono::milliseconds(5000));
        const double cpu = cpuSeconds(pid) - cpuBefore;
        const long switches = contextSwitches(pid) - switchesBefore;
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        std::printf("%s drawn: %zu bytes\n", prompt.name, drawnBytes);
        std::printf("  bytes written while the prompt waits 2 s: %zu (goal 0)\n", idleBytes);
        std::printf(
            "  CPU while the prompt waits: %.3f s of %.3f s wall = %.3f %% (goal <= 0.5 %%)\n", cpu,
            wall, 100.0 * cpu / wall);
        std::printf("  wake-ups while the prompt waits: %ld in %.3f s = %.1f a second (goal 0)\n",
                    switches, wall, static_cast<double>(switches) / wall);
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return 0;
}
