// The program started with its standard streams closed, pointed at a full device or at a reader
// that goes away, or with too few resources to start: each ends at once with status 1 and one
// line on standard error that names the cause, and writes nothing it should not; a closed
// standard error alone is no fault, it is put on /dev/null. The window's run, which uses none of
// the streams, opens with them closed and ends at once without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "WindowHarness.h"

namespace zarnobel::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Finished {
    std::optional<int> exitStatus;  // nothing when it had to be killed at the deadline
    std::string errors;             // what it wrote on standard error
    std::string output;             // what it wrote into the standard output file
    Clock::duration took{};
};

// Runs the program in a fresh directory: keys from a file, standard output and error into files,
// and then `adjust` in the child, which closes or replaces descriptors and sets limits.
class ProgramRun {
  public:
    ProgramRun() {
        std::string pattern = (fs::temp_directory_path() / "zarnobel-streams-XXXXXX").string();
        directory_ = ::mkdtemp(pattern.data());
    }
    ~ProgramRun() { fs::remove_all(directory_); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    const fs::path& directory() const { return directory_; }

    pid_t start(std::string_view keys, const std::function<void()>& adjust,
                const char* argument = nullptr) {
        std::ofstream(directory_ / "keys", std::ios::binary) << keys;
        const std::string program = ZARNOBEL_BINARY;
        const pid_t child = ::fork();
        if (child == 0) {
            const auto onto = [](const fs::path& path, int flags, int fd) {
                const int opened = ::open(path.c_str(), flags, 0600);
                ::dup2(opened, fd);
                ::close(opened);
            };
            onto(directory_ / "keys", O_RDONLY, STDIN_FILENO);
            onto(directory_ / "output", O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
            onto(directory_ / "errors", O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
            if (::chdir(directory_.c_str()) == 0) {
                adjust();
                ::close_range(3, ~0U, 0);  // only the three streams, whatever the test run holds
                ::execl(program.c_str(), program.c_str(), argument, nullptr);
            }
            ::_exit(127);
        }
        started_ = Clock::now();
        return child;
    }

    Finished finish(pid_t child, Clock::duration deadline = 20s) {
        Finished finished;
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() - started_ > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return finished;
            }
            std::this_thread::sleep_for(5ms);
        }
        finished.took = Clock::now() - started_;
        finished.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        finished.errors = contentsOf(directory_ / "errors");
        finished.output = contentsOf(directory_ / "output");
        return finished;
    }

  private:
    fs::path directory_;
    Clock::time_point started_;
};

void setLimit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

struct StreamCase {
    const char* name;
    std::function<void()> adjust;
    int exitStatus;
    std::string errors;
    bool writesOutput;
    // The sanitizers' own checks need a descriptor or two of their own, which a limit of four
    // leaves them none of: they report a fault that is not there.
    bool fitsTheSanitizers = true;
};

// Stderr closed: nothing to say anything on, so no line is looked for.
const std::string notLookedFor = "(standard error closed)";

TEST(StandardStreams, EachFaultEndsAtOnceWithOneLineAndStatusOne) {
    const StreamCase cases[] = {
        {"AllOpen", [] {}, 0, "", true},
        {"StdinClosed", [] { ::close(STDIN_FILENO); }, 1, "zarnobel: standard input is closed\n",
         false},
        {"StdoutClosed", [] { ::close(STDOUT_FILENO); }, 1, "zarnobel: standard output is closed\n",
         false},
        {"BothClosed",
         [] {
             ::close(STDIN_FILENO);
             ::close(STDOUT_FILENO);
         },
         1, "zarnobel: standard input is closed\n", false},
        {"StderrClosed", [] { ::close(STDERR_FILENO); }, 0, notLookedFor, true},
        {"StdoutFull",
         [] {
             const int full = ::open("/dev/full", O_WRONLY);
             ::dup2(full, STDOUT_FILENO);
         },
         1, "zarnobel: cannot write to standard output: No space left on device\n", false},
        {"StdoutReadOnly",
         [] {
             const int readOnly = ::open("keys", O_RDONLY);
             ::dup2(readOnly, STDOUT_FILENO);
         },
         1, "zarnobel: cannot write to standard output: Bad file descriptor\n", false},
        {"StdinWriteOnly",
         [] {
             const int writeOnly = ::open("keys", O_WRONLY);
             ::dup2(writeOnly, STDIN_FILENO);
         },
         1, "zarnobel: cannot read standard input: Bad file descriptor\n", true},
        {"FourFilesAllowed", [] { setLimit(RLIMIT_NOFILE, 4); }, 1,
         "zarnobel: cannot make the wake-up pipe: Too many open files\n", false, false},
    };
    for (const StreamCase& streamCase : cases) {
        if (sanitized && !streamCase.fitsTheSanitizers) {
            continue;
        }
        SCOPED_TRACE(streamCase.name);
        ProgramRun run;
        const Finished finished = run.finish(run.start("x6", streamCase.adjust));
        EXPECT_EQ(finished.exitStatus, streamCase.exitStatus);
        if (streamCase.errors != notLookedFor) {
            EXPECT_EQ(finished.errors, streamCase.errors);
        }
        EXPECT_EQ(!finished.output.empty(), streamCase.writesOutput);
        EXPECT_LT(finished.took, 10s);
    }
}

// A thread stack larger than the address space allowed: the clock thread cannot start.
TEST(StandardStreams, AClockThatCannotStartIsNamed) {
    if (sanitized) {
        GTEST_SKIP() << "a memory limit stops the sanitizer itself";
    }
    ProgramRun run;
    const Finished finished = run.finish(run.start("6", [] {
        setLimit(RLIMIT_STACK, rlim_t{2} << 30);
        setLimit(RLIMIT_AS, rlim_t{1} << 30);
    }));
    EXPECT_EQ(finished.exitStatus, 1);
    EXPECT_EQ(finished.errors,
              "zarnobel: cannot start the tick clock: Resource temporarily unavailable\n");
}

// A reader that has gone away ends the program quietly, long before the rejected keys' tunes
// would have ended (forty of them, 14 s).
TEST(StandardStreams, AReaderThatGoesAwayEndsItQuietly) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    ProgramRun run;
    const pid_t child =
        run.start("x" + std::string(40, 'a'), [&] { ::dup2(pipeEnds[1], STDOUT_FILENO); });
    ::close(pipeEnds[1]);
    char bytes[10];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t count = ::read(pipeEnds[0], bytes + got, sizeof bytes - got);
        ASSERT_GT(count, 0);
        got += static_cast<std::size_t>(count);
    }
    ::close(pipeEnds[0]);
    const Finished finished = run.finish(child);
    EXPECT_EQ(finished.exitStatus, 1);
    EXPECT_EQ(finished.errors, "");
    EXPECT_LT(finished.took, 5s);
}

// A display number no server answers at.
std::string unreachableDisplay() {
    for (int number = 200;; ++number) {
        const std::string suffix = std::to_string(number);
        if (!fs::exists("/tmp/.X11-unix/X" + suffix) && !fs::exists("/tmp/.X" + suffix + "-lock")) {
            return ":" + suffix;
        }
    }
}

// The window reads and writes none of the standard streams (a desktop may start it with any of
// them closed), so it needs a display it can reach and nothing else.
void useDisplay(const std::string& display) {
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    if (display.empty()) {
        ::unsetenv("DISPLAY");
    } else {
        ::setenv("DISPLAY", display.c_str(), 1);
    }
}

// Under the sanitizers the leak checker lists the leaks it was told to pass over (libdbus, once
// SDL has asked the session bus) on standard error after the program's own line.
void withoutLeakSummary() {
    const char* options = std::getenv("LSAN_OPTIONS");
    const std::string quiet =
        std::string(options != nullptr ? options : "") + ":print_suppressions=0";
    ::setenv("LSAN_OPTIONS", quiet.c_str(), 1);
}

struct UnreachableWindowCase {
    const char* name;
    std::string display;
    bool stdinClosed;
    std::string errors;
    // Set after the display: WAYLAND_DISPLAY or SDL_VIDEODRIVER.
    std::vector<std::pair<const char*, std::string>> variables = {};
};

// Without a display to reach, the window's run says so at once and ends with status 1, also with
// its standard input closed; it does not run on where no one sees it.
TEST(StandardStreams, AWindowWithoutADisplaySaysSoAtOnce) {
    const std::string unreachable = unreachableDisplay();
    const UnansweringDisplay silent(UnansweringDisplay::Answer::nothing);
    const UnansweringDisplay halfAnswering(UnansweringDisplay::Answer::halfASetupReply);
    ASSERT_FALSE(silent.name().empty() || halfAnswering.name().empty());
    const UnreachableWindowCase cases[] = {
        {"DisplayUnset", "", false,
         "zarnobel: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset)\n"},
        {"NoServerThere", unreachable, false,
         "zarnobel: cannot open a window: cannot reach the display (DISPLAY=" + unreachable +
             ")\n"},
        {"NotADisplayName", "garbage", false,
         "zarnobel: cannot open a window: cannot reach the display (DISPLAY=garbage)\n"},
        {"NoServerThereStdinClosed", unreachable, true,
         "zarnobel: cannot open a window: cannot reach the display (DISPLAY=" + unreachable +
             ")\n"},
        {"ServerNeverAnswers", silent.name(), false,
         "zarnobel: cannot open a window: cannot reach the display (DISPLAY=" + silent.name() +
             ")\n"},
        {"ServerAnswersInPart", halfAnswering.name(), false,
         "zarnobel: cannot open a window: cannot reach the display (DISPLAY=" +
             halfAnswering.name() + ")\n"},
        // What the environment names goes out escaped as arguments are, ESC and BEL included.
        {"DisplayNameWithControls", "\x1b]0;x\a\\", false,
         "zarnobel: cannot open a window: cannot reach the display "
         "(DISPLAY=\\x1b]0;x\\x07\\x5c)\n"},
        {"WaylandNameWithControls",
         "",
         false,
         "zarnobel: cannot open a window: cannot reach the display "
         "(WAYLAND_DISPLAY=\\x1b[2J\\x9b31m)\n",
         {{"WAYLAND_DISPLAY",
           "\x1b[2J\x9b"
           "31m"}}},
        {"VideoDriverWithControls",
         "",
         false,
         "zarnobel: cannot open a window: no video: \\x1b[31mred not available\n",
         {{"SDL_VIDEODRIVER", "\x1b[31mred"}}},
    };
    for (const UnreachableWindowCase& windowCase : cases) {
        SCOPED_TRACE(windowCase.name);
        ProgramRun run;
        const pid_t child = run.start(
            "",
            [&] {
                useDisplay(windowCase.display);
                // Wayland's library says nothing of its own where its runtime folder is valid.
                ::setenv("XDG_RUNTIME_DIR", fs::current_path().c_str(), 1);
                for (const auto& [variable, value] : windowCase.variables) {
                    ::setenv(variable, value.c_str(), 1);
                }
                withoutLeakSummary();
                if (windowCase.stdinClosed) {
                    ::close(STDIN_FILENO);
                }
            },
            "--window");
        const Finished finished = run.finish(child, 10s);
        EXPECT_EQ(finished.exitStatus, 1);
        EXPECT_EQ(finished.errors, windowCase.errors);
        EXPECT_EQ(finished.output, "");
    }
}

bool windowShows(const std::string& display) {
    const auto deadline = Clock::now() + windowTimeout;
    while (Clock::now() < deadline) {
        const auto found =
            runOnDisplay(display, {"xdotool", "search", "--onlyvisible", "--name", "^Zarnobel$"});
        std::istringstream ids(found.value_or(""));
        if (std::string id; ids >> id) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::string linkTarget(const fs::path& link) {
    std::error_code failed;
    return fs::read_symlink(link, failed).string();
}

// With standard streams closed, the window opens all the same, and each closed stream is
// /dev/null, never a descriptor of the program's own such as the display's connection.
TEST(StandardStreams, AWindowOpensWithItsStreamsClosed) {
    const VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::vector<int> closedSets[] = {{STDIN_FILENO},
                                           {STDOUT_FILENO},
                                           {STDERR_FILENO},
                                           {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}};
    for (const std::vector<int>& closed : closedSets) {
        SCOPED_TRACE("closed: " + testing::PrintToString(closed));
        ProgramRun run;
        std::ofstream(run.directory() / ".asoundrc") << "pcm.!default { type null }\n";
        const pid_t child = run.start(
            "",
            [&] {
                useDisplay(display.name());
                ::setenv("HOME", ".", 1);
                for (const int fd : closed) {
                    ::close(fd);
                }
            },
            "--window");
        EXPECT_TRUE(windowShows(display.name()));
        const fs::path descriptors = "/proc/" + std::to_string(child) + "/fd";
        for (const int fd : closed) {
            EXPECT_EQ(linkTarget(descriptors / std::to_string(fd)), "/dev/null") << "fd " << fd;
        }
        ::kill(child, SIGTERM);
        const Finished finished = run.finish(child, 10s);
        EXPECT_EQ(finished.exitStatus, 128 + SIGTERM);
    }
}

}  // namespace
}  // namespace zarnobel::e2e
