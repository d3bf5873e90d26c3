/*
 * Runs a server script and a parec recorder as child processes and turns what parec writes into
 * samples a test can inspect. Both children go through spawn() and end in stop(), which the
 * destructors call. The server's constructor blocks until the script prints one line, taken as the
 * address; asoundrc(), clientEnvironment() and the recorder's command line all build on it. The
 * recording's file is the only link between parec and the test: parec writes it, while
 * awaitRunning() and samples() read it by path.
 */
#include "PulseServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "ChildProcess.h"

namespace zarnobel::e2e {
namespace {

constexpr auto serverStartLimit = std::chrono::seconds(20);
constexpr auto stopLimit = std::chrono::seconds(10);

// Starts `arguments` with standard output on `outputFd`; the child is told SIGTERM when the test
// ends without stopping it.
pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment,
            int outputFd) {
    // Both pointer arrays are built before the fork, so the child makes nothing but system calls
    // until execve; allocating there could deadlock if another thread held the heap lock.
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died between fork and prctl, no death signal would ever come; the changed
        // parent id reveals that case.
        if (::getppid() != parent) {
            ::_exit(127);
        }
        ::dup2(outputFd, STDOUT_FILENO);
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    return child;
}

void stop(pid_t child) {
    // The guard matters because kill() with -1 signals every process it may reach, and with 0 the
    // caller's whole process group.
    if (child > 0) {
        ::kill(child, SIGTERM);
        if (!reapWithin(child, std::chrono::duration_cast<std::chrono::milliseconds>(stopLimit))) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
}

// One line from `fd`, read until its newline or the deadline.
std::string readLine(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The wait is recomputed for each byte, so a slow writer cannot stretch the total past the
        // deadline. Timeout, end of file and a blank line all return an empty string.
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return "";
        }
        char byte = 0;
        if (::read(fd, &byte, 1) != 1) {
            return "";
        }
        line += byte;
    }
    line.pop_back();
    return line;
}

}  // namespace

PulseServer::PulseServer(const std::filesystem::path& directory) : directory_(directory) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    const std::string script = std::string(ZARNOBEL_SOURCE_DIR) + "/tests/sound/pulse-server.sh";
    script_ = spawn({"/bin/sh", script, directory_.string()}, environmentWith({}), pipeFds[1]);
    ::close(pipeFds[1]);
    // The write end held here is already closed, so a script that exits without printing gives end
    // of file at once, provided no other process keeps the pipe open.
    address_ = readLine(pipeFds[0], std::chrono::steady_clock::now() + serverStartLimit);
    ::close(pipeFds[0]);
    if (address_.empty()) {
        // A constructor that throws never gets its destructor run, so the child has to be stopped
        // here.
        stop(script_);
        throw std::runtime_error("the PulseAudio server did not start; see " +
                                 (directory_ / "server.log").string());
    }
}

PulseServer::~PulseServer() {
    stop(script_);
}

std::string PulseServer::asoundrc() const {
    return "pcm.!default { type pulse; server \"" + address_ + "\" }\n" +
           "ctl.!default { type pulse; server \"" + address_ + "\" }\n";
}

std::vector<std::pair<std::string, std::string>> PulseServer::clientEnvironment() const {
    return {{"PULSE_SERVER", address_}, {"PULSE_CLIENTCONFIG", clientConfig().string()}};
}

MonitorRecording::MonitorRecording(const PulseServer& server, const std::filesystem::path& file,
                                   int latencyMillis)
    : file_(file) {
    // Truncating drops bytes of an earlier recording, which awaitRunning() would otherwise take
    // for new ones.
    const int output = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0) {
        throw std::runtime_error("cannot create " + file.string());
    }
    std::vector<std::string> arguments = {"/usr/bin/parec",
                                          "--server=" + server.address(),
                                          "--device=tunes.monitor",
                                          "--rate=48000",
                                          "--channels=1",
                                          "--format=s16le",
                                          "--raw"};
    if (latencyMillis > 0) {
        arguments.push_back("--latency-msec=" + std::to_string(latencyMillis));
    }
    std::map<std::string, std::string> variables = {{"HOME", file.parent_path().string()}};
    for (const auto& [name, value] : server.clientEnvironment()) {
        variables[name] = value;
    }
    recorder_ = spawn(arguments, environmentWith(variables), output);
    ::close(output);
}

MonitorRecording::~MonitorRecording() {
    stop(recorder_);
}

std::vector<std::int16_t> MonitorRecording::samples() const {
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // Halving rounds down, so a sample parec has only half written is left out: 5 bytes give 2
    // samples.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Low byte first: 0x34 0x12 becomes 0x1234. Without the unsigned casts, a low byte of 0x80
        // or more would sign-extend and overwrite the high byte.
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return samples;
}

bool MonitorRecording::awaitRunning(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::error_code error;
    // On failure file_size returns the largest value, which is not below 2, so the error is tested
    // as well; it is read after the call has set it.
    while (std::filesystem::file_size(file_, error) < 2 || error) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace zarnobel::e2e
