// What tunes cost while they play: the program at its main menu, answering a rejected key every
// 500 ms with the error tune, against aplay playing a tone in the same run. For each, the
// wake-ups of all its threads (context switches, from /proc/PID/task/*/status) a second and its
// CPU time as a share of the wall time, over 8 s; through a PulseAudio server of the benchmark's
// own also the server's. The program runs in a pseudo-terminal, with the null device, with no
// device at all, and with the server; aplay plays to the server (the null device does not pace
// it: it would write its file at once). Goal: the program and the server at most 2x aplay's.
// `tune_wakeups [PROGRAM]` measures another build of the program in the same way.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ProcessCost.h"
#include "ProgramOutput.h"
#include "PulseServer.h"
#include "TestEnvironment.h"

namespace {

using bench::contextSwitches;
using bench::cpuSeconds;
using bench::drain;

using Clock = std::chrono::steady_clock;
using zarnobel::e2e::environmentWith;
using zarnobel::e2e::pointersTo;

constexpr auto measuredSpan = std::chrono::seconds(8);
constexpr auto keyPeriod = std::chrono::milliseconds(500);
constexpr double goalRatio = 2.0;
// The program measured: the build's own, or another build named on the command line.
const char* programBinary = ZARNOBEL_BINARY;

struct Cost {
    double wakeUpsPerSecond = 0;
    double cpuPercent = 0;
};

// The cost of each process over `span`, while `during` runs (it is called every few ms).
std::vector<Cost> measure(const std::vector<pid_t>& pids, std::chrono::milliseconds span,
                          const std::function<void()>& during) {
    std::vector<double> cpuBefore;
    std::vector<long> switchesBefore;
    for (const pid_t pid : pids) {
        cpuBefore.push_back(cpuSeconds(pid));
        switchesBefore.push_back(contextSwitches(pid));
    }
    const auto begin = Clock::now();
    while (Clock::now() - begin < span) {
        during();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    std::vector<Cost> costs;
    for (std::size_t at = 0; at < pids.size(); ++at) {
        costs.push_back({static_cast<double>(contextSwitches(pids[at]) - switchesBefore[at]) / wall,
                         100.0 * (cpuSeconds(pids[at]) - cpuBefore[at]) / wall});
    }
    return costs;
}

// The program in a pseudo-terminal of 80 x 25, in the process's environment with `variables`.
struct ProgramRun {
    explicit ProgramRun(const std::map<std::string, std::string>& variables) {
        std::vector<std::string> environment = environmentWith(variables);
        std::vector<char*> envp = pointersTo(environment);
        winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
        pid = ::forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            ::chdir(ZARNOBEL_DATA_DIR);
            char* const argv[] = {const_cast<char*>(programBinary), nullptr};
            ::execve(programBinary, argv, envp.data());
            ::_exit(127);
        }
    }
    ~ProgramRun() {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        ::close(master);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void type(char key) const { [[maybe_unused]] const ssize_t sent = ::write(master, &key, 1); }

    pid_t pid = -1;
    int master = -1;
};

// The title, then the main menu, where every "x" is rejected with the error tune; measured while
// one comes every 500 ms, after a second of them.
std::vector<Cost> errorTunesEvery500ms(const ProgramRun& program, std::vector<pid_t> alsoMeasured) {
    drain(program.master, std::chrono::milliseconds(2500));
    program.type('x');
    drain(program.master, std::chrono::milliseconds(1500));
    auto nextKey = Clock::now();
    const auto typeWhenDue = [&] {
        if (Clock::now() >= nextKey) {
            program.type('x');
            nextKey += keyPeriod;
        }
        drain(program.master, std::chrono::milliseconds(5));
    };
    const auto warmUp = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < warmUp) {
        typeWhenDue();
    }
    alsoMeasured.insert(alsoMeasured.begin(), program.pid);
    return measure(alsoMeasured,
                   std::chrono::duration_cast<std::chrono::milliseconds>(measuredSpan),
                   typeWhenDue);
}

// A square wave of 440 Hz at 48 kHz, mono, 16 bits, for `seconds`, as a WAV file.
void writeTone(const std::filesystem::path& file, int seconds) {
    constexpr std::uint32_t rate = 48'000;
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(seconds);
    std::ofstream out(file, std::ios::binary);
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int at = 0; at < bytes; ++at) {
            out.put(static_cast<char>((value >> (8 * at)) & 0xFF));
        }
    };
    out << "RIFF";
    put(36 + samples * 2, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out << "data";
    put(samples * 2, 4);
    for (std::uint32_t sample = 0; sample < samples; ++sample) {
        put((sample / 55) % 2 == 0 ? 6000U : static_cast<std::uint16_t>(-6000), 2);
    }
}

// aplay playing the tone file in the process's environment with `variables`.
pid_t startAplay(const std::filesystem::path& tone,
                 const std::map<std::string, std::string>& variables) {
    std::vector<std::string> environment = environmentWith(variables);
    std::vector<char*> envp = pointersTo(environment);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(nothing, STDOUT_FILENO);
        const std::string path = tone.string();
        char* const argv[] = {const_cast<char*>("/usr/bin/aplay"), const_cast<char*>("-q"),
                              const_cast<char*>(path.c_str()), nullptr};
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

// The server's own process: the pulseaudio whose command line names its socket.
std::optional<pid_t> serverProcess(const std::string& address) {
    const std::string socket = address.substr(address.find(':') + 1);
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failure)) {
        std::ifstream file(entry.path() / "cmdline");
        const std::string line((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        if (line.starts_with("pulseaudio") && line.find(socket) != std::string::npos) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return std::nullopt;
}

void printRow(const char* figure, const Cost& program, const std::optional<Cost>& peer) {
    std::printf("  %-34s %8.1f /s %6.2f %%", figure, program.wakeUpsPerSecond, program.cpuPercent);
    if (peer) {
        std::printf("   aplay %6.1f /s %6.2f %%   ratio %.2f (goal <= %.1f)",
                    peer->wakeUpsPerSecond, peer->cpuPercent,
                    program.wakeUpsPerSecond / peer->wakeUpsPerSecond, goalRatio);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        programBinary = argv[1];
    }
    const zarnobel::test::TestEnvironment environment;
    environment.applyToThisProcess();
    std::printf("wake-ups and CPU while an error tune plays every 500 ms, over %lld s\n",
                static_cast<long long>(measuredSpan.count()));

    const std::filesystem::path tone = environment.root() / "tone.wav";
    writeTone(tone, 30);
    const zarnobel::e2e::PulseServer server(environment.root() / "pulse");
    const auto serverPid = serverProcess(server.address());
    const std::filesystem::path pulseHome = environment.root() / "pulse-home";
    std::filesystem::create_directories(pulseHome);
    std::ofstream(pulseHome / ".asoundrc") << server.asoundrc();
    std::map<std::string, std::string> toServer = {{"HOME", pulseHome.string()}};
    for (const auto& [name, value] : server.clientEnvironment()) {
        toServer[name] = value;
    }

    // The peer first, alone with the server.
    const pid_t aplay = startAplay(tone, toServer);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // aplay under way
    std::vector<pid_t> aplayPids = {aplay};
    if (serverPid) {
        aplayPids.push_back(*serverPid);
    }
    const std::vector<Cost> aplayCosts =
        measure(aplayPids, std::chrono::duration_cast<std::chrono::milliseconds>(measuredSpan),
                [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    ::kill(aplay, SIGTERM);
    ::waitpid(aplay, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the server settles

    {
        const ProgramRun program(std::map<std::string, std::string>{});
        printRow("program, null device", errorTunesEvery500ms(program, {})[0], aplayCosts[0]);
    }
    {
        const ProgramRun program(
            std::map<std::string, std::string>{{"ALSA_CONFIG_PATH", "/dev/zero"}});
        printRow("program, no device", errorTunesEvery500ms(program, {})[0], aplayCosts[0]);
    }
    {
        const ProgramRun program(toServer);
        std::vector<pid_t> also;
        if (serverPid) {
            also.push_back(*serverPid);
        }
        const std::vector<Cost> costs = errorTunesEvery500ms(program, also);
        printRow("program, PulseAudio server", costs[0], aplayCosts[0]);
        if (serverPid) {
            std::printf(
                "  %-34s %8.1f /s %6.2f %%   with aplay %6.1f /s %6.2f %%   ratio %.2f "
                "(goal <= %.1f)\n",
                "the server, serving the program", costs[1].wakeUpsPerSecond, costs[1].cpuPercent,
                aplayCosts[1].wakeUpsPerSecond, aplayCosts[1].cpuPercent,
                costs[1].wakeUpsPerSecond / aplayCosts[1].wakeUpsPerSecond, goalRatio);
        }
    }
    return 0;
}
