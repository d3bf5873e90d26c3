/*
 * Runs one program on a pseudo-terminal and lets libvterm play the terminal, so that tests can
 * type keys and look at cells, colours and the cursor. Fixtures are written first, then start
 * opens the pty and the emulator and forks the program. Output is read only while a harness method
 * runs: it goes through feed into the emulator, whose callbacks update the counters, the size
 * requests and the replies that are later written back to the program. Reaping the program also
 * reads the rest of its output, and the destructor kills what still runs and removes the
 * directories.
 */
#include "TerminalHarness.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "ChildProcess.h"
#include "console/Utf8.h"

namespace zarnobel::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The CGA colour of each ANSI index: ANSI counts red, green, yellow, blue; CGA blue, green, red.
constexpr std::array<int, 16> ansiToCga = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The position of a colour is its CGA number, which cgaOfRgb and cgaOfPaletteIndex return.
constexpr std::array<std::uint32_t, 16> cgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// With buffers of 4096 bytes this limits one readAvailable to 1 MiB, so a program that writes
// without pause cannot keep a wait from checking its deadline.
constexpr std::size_t maxChunksPerRead = 256;
constexpr std::chrono::milliseconds predicateRecheck{10};

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Only an exact match counts: 0xAA5500 gives 6, while 0xAA5501 gives notCga.
int cgaOfRgb(std::uint32_t rgb) {
    const auto* found = std::find(cgaPalette.begin(), cgaPalette.end(), rgb);
    return found == cgaPalette.end() ? notCga : static_cast<int>(found - cgaPalette.begin());
}

// The CGA colour that an index of the fixed 256-colour palette (its cube from 16, its grey ramp
// from 232, as xterm defines them) comes within 16 of in each channel.
int cgaOfPaletteIndex(int index) {
    // The six cube levels are 0, 95, 135, 175, 215 and 255. Index 130 has offset 114, which splits
    // into steps 3, 1 and 0 and so into 175, 95, 0; that is within 16 of 0xAA5500 (170, 85, 0),
    // CGA colour 6.
    const auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    const int grey = 8 + 10 * (index - 232);
    const int offset = index - 16;
    const std::array<int, 3> rgb =
        index >= 232
            ? std::array<int, 3>{grey, grey, grey}
            : std::array<int, 3>{level(offset / 36), level(offset / 6 % 6), level(offset % 6)};
    // The channels of the CGA colours are 0, 85, 170 or 255, so a tolerance of 16 can fit one
    // colour at most and the order of the search does not matter.
    for (std::size_t cga = 0; cga < cgaPalette.size(); ++cga) {
        const std::uint32_t wanted = cgaPalette[cga];
        const std::array<int, 3> channels{static_cast<int>(wanted >> 16),
                                          static_cast<int>((wanted >> 8) & 0xFF),
                                          static_cast<int>(wanted & 0xFF)};
        bool near = true;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            near = near && std::abs(channels[channel] - rgb[channel]) <= 16;
        }
        if (near) {
            return static_cast<int>(cga);
        }
    }
    return notCga;
}

// The caller passes isDefault because libvterm marks a default foreground and a default background
// with different flags. A default colour gives an empty CellColor, whatever value libvterm stores
// with it.
CellColor colorOf(const VTermColor& color, bool isDefault) {
    if (isDefault) {
        return {};
    }
    if (VTERM_COLOR_IS_INDEXED(&color)) {
        const int index = color.indexed.idx;
        // The first 16 indices are ANSI colours and go through the table, e.g. ANSI red 1 becomes
        // CGA 4; the others are matched by their RGB value.
        return {CellColor::Kind::Indexed, index, 0,
                index < 16 ? ansiToCga[static_cast<std::size_t>(index)] : cgaOfPaletteIndex(index)};
    }
    const std::uint32_t rgb = (std::uint32_t{color.rgb.red} << 16) |
                              (std::uint32_t{color.rgb.green} << 8) | color.rgb.blue;
    return {CellColor::Kind::Rgb, 0, rgb, cgaOfRgb(rgb)};
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string decoded;
    while (!utf8.empty()) {
        decoded.push_back(takeUtf8Character(utf8));
    }
    return decoded;
}

// Creates missing parent directories and replaces an existing file.
void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed here because the stream's destructor would drop a write error without a word, and
    // the test would then run on a broken fixture.
    if (!file.flush()) {
        throw std::runtime_error("cannot write fixture " + path.string());
    }
}

// Gives the owner full access again, so that a fixture made unreadable can still be removed.
void makeRemovable(const std::filesystem::path& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a link to a directory is left alone and nothing
    // outside the fixture has its mode changed.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))) {
        return;
    }
    // Has to come before the listing, since a directory without read and search permission cannot
    // be walked.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (const auto& entry : std::filesystem::directory_iterator(path, ignored)) {
        makeRemovable(entry.path());
    }
}

// The test environment's variables, with the options' changes.
std::vector<std::string> childEnvironment(const LaunchOptions& options,
                                          const test::TestEnvironment& environment) {
    std::map<std::string, std::string> variables = environment.variables();
    for (const auto& [name, value] : options.environment) {
        variables[name] = value;
    }
    // Comes after the settings, so a name that is both set and unset ends up unset.
    for (const auto& name : options.unsetEnvironment) {
        variables.erase(name);
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// Keeps the harness's own pty descriptors out of the program, which would otherwise inherit them
// through execve.
void setCloseOnExec(int fd) {
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
        throwErrno("fcntl FD_CLOEXEC");
    }
}

void setNonBlocking(int fd) {
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        throwErrno("fcntl O_NONBLOCK");
    }
}

// Rounded up, so that a remaining 0.3 ms waits 1 ms instead of spinning with a timeout of 0. The
// lower bound matters too: a negative timeout would make poll wait without end.
int pollTimeout(Clock::time_point deadline) {
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(remaining, 0, 60'000));
}

void appendFlagChange(std::ostringstream& out, const char* field, tcflag_t before, tcflag_t after) {
    if (before != after) {
        // Switched back to decimal because the same stream later takes the control characters'
        // numbers.
        out << field << " 0x" << std::hex << before << " -> 0x" << after << std::dec << "; ";
    }
}

}  // namespace

TerminalHarness::TerminalHarness(const test::EnvironmentSettings& settings)
    : environment_(settings),
      rootDirectory_(environment_.root()),
      workDirectory_(rootDirectory_ / "work"),
      homeDirectory_(environment_.home()) {
    // Nothing runs yet: the directories exist before start, so that a test can put its fixtures
    // there first.
    std::filesystem::create_directory(workDirectory_);
}

TerminalHarness::~TerminalHarness() {
    // Once exitStatus_ is set the child has been reaped and its process number may belong to
    // another process, so it must not be signalled.
    if (child_ > 0 && !exitStatus_) {
        ::kill(-child_, SIGKILL);  // the child leads its own process group
        ::kill(child_, SIGKILL);
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    for (int fd : {master_, slave_, childHandle_, inputPipe_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (terminal_ != nullptr) {
        vterm_free(terminal_);
    }
    // remove_all cannot empty a directory that a test closed with setMode, so access is restored
    // first. Errors are ignored because a destructor must not throw.
    makeRemovable(rootDirectory_);
    std::error_code ignored;
    std::filesystem::remove_all(rootDirectory_, ignored);
}

void TerminalHarness::writeFile(const std::filesystem::path& relative,
                                std::string_view bytes) const {
    writeBytes(workDirectory_ / relative, bytes);
}

void TerminalHarness::writeHomeFile(const std::filesystem::path& relative,
                                    std::string_view bytes) const {
    writeBytes(homeDirectory_ / relative, bytes);
}

void TerminalHarness::makeDirectory(const std::filesystem::path& relative) const {
    std::filesystem::create_directories(workDirectory_ / relative);
}

void TerminalHarness::setMode(const std::filesystem::path& relative,
                              std::filesystem::perms mode) const {
    // Replaces the whole mode. When the tests run as root, the program feels it only with
    // obeyFileModes, as root's capabilities pass over file modes.
    std::filesystem::permissions(workDirectory_ / relative, mode);
}

void TerminalHarness::start(const LaunchOptions& options) {
    // child_ keeps its value after the program has ended, so a second run needs a new harness.
    if (child_ > 0) {
        throw std::logic_error("the harness runs one program");
    }
    size_ = options.size;
    gridOrigin_ = options.gridOrigin;
    honourSizeRequests_ = options.honourSizeRequests;
    replies_ = options.replies;
    winsize window{};
    window.ws_row = static_cast<unsigned short>(size_.rows);
    window.ws_col = static_cast<unsigned short>(size_.columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &window) != 0) {
        throwErrno("openpty");
    }
    setCloseOnExec(master_);
    setCloseOnExec(slave_);
    // readAvailable reads until EAGAIN and would hang on a blocking master.
    setNonBlocking(master_);
    // readToTheEnd writes to this side and must get control back when the pty is full, as the
    // harness itself has to empty it.
    setNonBlocking(slave_);
    // Taken before the program can change anything; terminalSettingsChanges compares with it and
    // restoreTerminalSettings goes back to it.
    if (::tcgetattr(slave_, &settingsAtStart_) != 0) {
        throwErrno("tcgetattr");
    }
    openTerminal(size_);
    launch(options);
}

// The callbacks get this as their user pointer, so the harness must stay at its address while the
// emulator exists.
void TerminalHarness::openTerminal(TerminalSize terminalSize) {
    static const VTermScreenCallbacks callbacks = {
        .damage = &TerminalHarness::onDamage,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = &TerminalHarness::onTermProp,
        .bell = &TerminalHarness::onBell,
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
    terminal_ = vterm_new(terminalSize.rows, terminalSize.columns);
    vterm_set_utf8(terminal_, 1);
    vterm_output_set_callback(terminal_, &TerminalHarness::onTerminalReply, this);
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm keeps no separate buffer for the alternate screen.
    vterm_screen_enable_altscreen(screen_, 1);
    // libvterm passes on the sequences it does not handle itself, among them the request for a
    // window size.
    static const VTermParserCallbacks unknown = {.csi = &TerminalHarness::onUnknownCsi};
    vterm_screen_set_unrecognised_fallbacks(screen_, &unknown, this);
    // Comes after the callbacks are set, so that they also hear of the initial state.
    vterm_screen_reset(screen_, 1);
}

// Strings, pointer arrays and paths are all built before the fork, because the child may not
// allocate memory.
void TerminalHarness::launch(const LaunchOptions& options) {
    std::vector<std::string> arguments = {options.program};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = childEnvironment(options, environment_);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    const std::string directory = workDirectory_.string();
    std::array<char, 128> terminalName{};
    // ttyname_r returns its error instead of setting errno, which throwErrno reads.
    if (const int error = ::ttyname_r(slave_, terminalName.data(), terminalName.size())) {
        errno = error;
        throwErrno("ttyname_r");
    }

    std::array<int, 2> input{-1, -1};
    // Close-on-exec keeps the pipe's write end out of the program. If the program held a copy,
    // closeInput could never give it an end of input. The descriptor that dup2 makes for standard
    // input does not carry the flag and stays open.
    if (options.inputFromPipe && ::pipe2(input.data(), O_CLOEXEC) != 0) {
        throwErrno("pipe2");
    }
    const std::string outputFile =
        options.outputFile.empty() ? "" : (workDirectory_ / options.outputFile).string();

    forkedAt_ = Clock::now();
    child_ = ::fork();
    if (child_ < 0) {
        throwErrno("fork");
    }
    if (child_ == 0) {
        // Only async-signal-safe calls from here on.
        sigset_t none;
        // The signal mask and ignored signals survive execve, so the program would otherwise start
        // with whatever the test runner had set.
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int number = 1; number < NSIG; ++number) {
            ::signal(number, SIG_DFL);
        }
        // Comes after the loop above, which would set these signals back to their default.
        for (const int number : options.ignoredSignals) {
            ::signal(number, SIG_IGN);
        }
        const rlimit noCoreFiles{0, 0};  // the signals that end it may not leave core files
        ::setrlimit(RLIMIT_CORE, &noCoreFiles);
        if (options.obeyFileModes) {
            // Root's capabilities after execve are its bounding set; without CAP_SETPCAP (as a
            // user without these capabilities anyway) the calls fail harmlessly.
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        }
        // A file of its own, so that the harness's non-blocking side stays out of its way.
        const int terminal = ::open(terminalName.data(), O_RDWR | O_NOCTTY);
        // The terminal becomes standard input, output and error first; the options then replace
        // the first two.
        const auto redirect = [&] {
            // When the output file cannot be opened, dup2 gets -1 and fails, so the program is not
            // started with its output in the wrong place.
            return (input[0] < 0 || ::dup2(input[0], STDIN_FILENO) == STDIN_FILENO) &&
                   (outputFile.empty() ||
                    ::dup2(
                        ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600),
                        STDOUT_FILENO) == STDOUT_FILENO);
        };
        const auto closeStandardError = [&] {
            return !options.standardErrorClosed || ::close(STDERR_FILENO) == 0;
        };
        // login_tty makes the child a session leader with this terminal as its controlling one and
        // as descriptors 0 to 2, so it has to come before the redirections. Standard error is
        // closed last, so that a failure in the earlier steps can still be reported on it.
        if (::login_tty(terminal) == 0 && redirect() && ::chdir(directory.c_str()) == 0 &&
            closeStandardError()) {
            ::execve(argv[0], argv.data(), envp.data());
        }
        static constexpr char failedStatus[] = "terminal harness: cannot start the program\r\n";
        // The length leaves out the terminating null byte.
        [[maybe_unused]] auto written =
            ::write(STDERR_FILENO, failedStatus, sizeof failedStatus - 1);
        ::_exit(127);
    }
    // The program then holds the only read end, and the harness keeps the write end for
    // sendToInput.
    if (input[0] >= 0) {
        ::close(input[0]);
        inputPipe_ = input[1];
    }
    // The descriptor becomes readable when the program ends, so pump can wait for output and for
    // the end in a single poll.
    childHandle_ = static_cast<int>(::syscall(SYS_pidfd_open, child_, 0));
    if (childHandle_ < 0) {
        throwErrno("pidfd_open");
    }
}

// Reading output during the write can bring up new terminal replies, which are sent right after
// the keys.
void TerminalHarness::send(std::string_view bytes) {
    writeToProgram(bytes);
    sendTerminalReplies();
}

// Writes to the pipe and not to the terminal, so it needs a start with inputFromPipe.
void TerminalHarness::sendToInput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(inputPipe_, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            throwErrno("write to the program's input");
        }
        // An interrupted write returns -1 and takes nothing off, so the same bytes are tried
        // again.
        bytes.remove_prefix(written > 0 ? static_cast<std::size_t>(written) : 0);
    }
}

// The program reads an end of input once the pipe is empty. The descriptor is set to -1, so a
// second call and the destructor leave it alone.
void TerminalHarness::closeInput() {
    if (inputPipe_ >= 0) {
        ::close(std::exchange(inputPipe_, -1));
    }
}

// Writes all the bytes or throws. Reading in between is needed because a program blocked on a full
// output queue would never come to read its input, and both sides would wait for each other.
void TerminalHarness::writeToProgram(std::string_view bytes) {
    const auto deadline = Clock::now() + defaultTimeout;
    while (!bytes.empty()) {
        const ssize_t written = ::write(master_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN && Clock::now() < deadline) {
            // The program is not reading; keep reading its output so that it can go on.
            pollfd fd{master_, POLLIN | POLLOUT, 0};
            if (::poll(&fd, 1, pollTimeout(deadline)) > 0 && (fd.revents & POLLIN)) {
                readAvailable();
            }
        } else if (written >= 0 || errno != EINTR) {
            // A full queue also ends here once the deadline has passed; only an interrupted write
            // is tried again.
            throwErrno("write to the terminal");
        }
    }
}

void TerminalHarness::sendTerminalReplies() {
    // writeToProgram may read output that asks for more replies, hence the loop. The string is
    // emptied before the write, so that replies arriving meanwhile are kept for the next round.
    while (!pendingReplies_.empty() && !exitStatus_) {
        writeToProgram(std::exchange(pendingReplies_, {}));
    }
}

void TerminalHarness::resize(TerminalSize newSize) {
    readAvailable();  // what the program wrote so far was meant for the old size
    setTerminalSize(newSize);
}

void TerminalHarness::setTerminalSize(TerminalSize newSize) {
    size_ = newSize;
    // The emulator changes first: TIOCSWINSZ sends the program SIGWINCH, and its redrawing should
    // meet a terminal that already has the new size.
    vterm_set_size(terminal_, newSize.rows, newSize.columns);
    winsize window{};
    window.ws_row = static_cast<unsigned short>(newSize.rows);
    window.ws_col = static_cast<unsigned short>(newSize.columns);
    if (::ioctl(master_, TIOCSWINSZ, &window) != 0) {
        throwErrno("TIOCSWINSZ");
    }
}

// Changes only the size that the kernel tells the program. size_ and the emulator keep theirs, so
// the reported size and the real one can differ.
void TerminalHarness::reportSize(TerminalSize reported) {
    readAvailable();
    winsize window{};
    window.ws_row = static_cast<unsigned short>(reported.rows);
    window.ws_col = static_cast<unsigned short>(reported.columns);
    if (::ioctl(master_, TIOCSWINSZ, &window) != 0) {
        throwErrno("TIOCSWINSZ");
    }
}

void TerminalHarness::signal(int signalNumber) {
    // Until the harness reaps the child its process number stays taken, so the check of
    // exitStatus_ is enough to hit the right process. An ended program is silently left alone.
    if (child_ > 0 && !exitStatus_ && ::kill(child_, signalNumber) != 0) {
        throwErrno("kill");
    }
}

void TerminalHarness::restoreTerminalSettings() {
    if (::tcsetattr(slave_, TCSANOW, &settingsAtStart_) != 0) {
        throwErrno("tcsetattr");
    }
}

// Closing the master hangs up the terminal, as when its window is closed. The descriptors become
// -1, which readAvailable, reapChild and the destructor check for.
void TerminalHarness::hangUp() {
    for (int* fd : {&master_, &slave_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    // Nothing more can be read, so waitFor and readFor must not wait for output until their
    // deadlines.
    outputComplete_ = true;
}

// A size asked for takes effect after the bytes read with it.
void TerminalHarness::feed(std::string_view bytes) {
    output_ += bytes;
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    // onUnknownCsi only notes the size, because the emulator is still working through its input at
    // that moment; the change is made once vterm_input_write has returned.
    if (pendingSize_) {
        setTerminalSize(*std::exchange(pendingSize_, std::nullopt));
    }
}

// Counts the bytes sent to the terminal that the program can read but has not read yet.
int TerminalHarness::unreadInput() const {
    int count = 0;
    if (::ioctl(slave_, FIONREAD, &count) != 0) {
        throwErrno("FIONREAD");
    }
    return count;
}

void TerminalHarness::readAvailable() {
    if (master_ < 0) {  // hung up
        return;
    }
    std::array<char, 4096> buffer;
    for (std::size_t chunk = 0; chunk < maxChunksPerRead; ++chunk) {
        // The harness holds slave_ open as well, so the end of the program alone does not make
        // this read fail; an empty pty gives EAGAIN.
        const ssize_t count = ::read(master_, buffer.data(), buffer.size());
        if (count > 0) {
            feed({buffer.data(), static_cast<std::size_t>(count)});
        } else if (count < 0 && errno == EAGAIN) {
            return;
        } else if (count == 0 || errno != EINTR) {
            throwErrno("read from the terminal");
        }
    }
}

// Waits until the program writes or ends, or the deadline passes.
void TerminalHarness::pump(Clock::time_point deadline) {
    // poll skips negative descriptors. The process descriptor has to drop out once the program is
    // reaped, since it stays readable and would make each later poll return at once.
    std::array<pollfd, 2> fds = {pollfd{master_, POLLIN, 0},
                                 pollfd{exitStatus_ ? -1 : childHandle_, POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), pollTimeout(deadline)) > 0) {
        if (fds[0].revents != 0) {
            readAvailable();
        }
        if (fds[1].revents != 0) {
            reapChild(WNOHANG);
        }
    }
    sendTerminalReplies();
}

// The predicate is asked before the deadline is checked, so even a timeout of 0 gives it one
// chance. On failure the screen is printed to help explain the failed test.
bool TerminalHarness::waitFor(const std::function<bool()>& predicate,
                              std::chrono::milliseconds timeout, std::string_view description) {
    const auto deadline = Clock::now() + timeout;
    readAvailable();
    while (!predicate()) {
        // Reaping the program feeds its last output before it sets outputComplete_, so the
        // predicate has already seen the final screen here.
        if (outputComplete_ || Clock::now() >= deadline) {
            printScreen(description);
            return false;
        }
        // Asked again after each output and every few milliseconds, for a predicate on what
        // the program changes besides the screen: a recording, a file, a process state.
        pump(std::min(deadline, Clock::now() + predicateRecheck));
    }
    return true;
}

bool TerminalHarness::waitForText(int row, int column, std::string_view utf8,
                                  std::chrono::milliseconds timeout) {
    // Counted in characters, since textAt reads one character per cell: a two-byte é takes one
    // cell.
    const int length = static_cast<int>(decodeUtf8(utf8).size());
    std::ostringstream description;
    description << '"' << utf8 << "\" at row " << row << ", column " << column;
    return waitFor([&] { return textAt(row, column, length) == utf8; }, timeout, description.str());
}

// Lets output arrive without expecting anything of it, and returns early when the program ends.
void TerminalHarness::readFor(std::chrono::milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    readAvailable();
    while (!outputComplete_ && Clock::now() < deadline) {
        pump(deadline);
    }
}

std::optional<int> TerminalHarness::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // exitStatus_ is tested first because pump may have reaped the child already, and waitpid can
    // report it only once.
    while (!exitStatus_ && !reapChild(WNOHANG)) {
        if (Clock::now() >= deadline) {
            printScreen("the program to exit");
            // The program is left running, so the test can still look at it or signal it.
            return std::nullopt;
        }
        pump(deadline);
    }
    return exitStatus_;
}

bool TerminalHarness::isRunning() {
    // Can reap the program and read the rest of its output as a side effect.
    return child_ > 0 && !exitStatus_ && !reapChild(WNOHANG);
}

bool TerminalHarness::reapChild(int waitOptions) {
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(child_, &status, waitOptions);
    } while (reaped < 0 && errno == EINTR);
    // With WNOHANG waitpid returns 0 while the program is still running.
    if (reaped != child_) {
        return false;
    }
    // Signals are mapped as shells do it: SIGKILL, number 9, gives 137. endSignal_ tells this
    // apart from a program that exits with 137 itself.
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (WIFSIGNALED(status)) {
        endSignal_ = WTERMSIG(status);
    }
    if (master_ >= 0) {
        readToTheEnd();
    }
    return true;
}

// What the program wrote may still be on its way through the pty when it has ended. A marker
// written behind it from this side comes out after the last of it.
void TerminalHarness::readToTheEnd() {
    // An application program command, which holds no newline that the terminal's output processing
    // would change.
    static constexpr std::string_view marker = "\x1b_ZARNOBEL-E2E-END\x1b\\";
    std::string_view unwritten = marker;
    std::string rest;
    std::array<char, 4096> buffer;
    const auto deadline = Clock::now() + defaultTimeout;
    while (!rest.ends_with(marker)) {
        // The marker may go in by pieces: a full pty refuses the write, and the read below makes
        // room for the next try. Once all of it is written, only reading goes on.
        const ssize_t written = ::write(slave_, unwritten.data(), unwritten.size());
        if (written > 0) {
            unwritten.remove_prefix(static_cast<std::size_t>(written));
        }
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, pollTimeout(deadline)) <= 0) {
            throw std::runtime_error("the end marker did not come through the terminal");
        }
        const ssize_t count = ::read(master_, buffer.data(), buffer.size());
        if (count > 0) {
            rest.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }
    // The marker is cut off, so neither output_ nor the emulator gets to see it.
    rest.resize(rest.size() - marker.size());
    feed(rest);
    outputComplete_ = true;
}

VTermPos TerminalHarness::terminalPosition(int row, int column) const {
    // Rows and columns count from 1 within the grid, and gridOrigin_ is the terminal position,
    // also from 1, of its first cell. With an origin row of 3, grid row 1 becomes 1 + 3 - 2 = 2,
    // libvterm's third row.
    const VTermPos position{row + gridOrigin_.row - 2, column + gridOrigin_.column - 2};
    if (position.row < 0 || position.row >= size_.rows || position.col < 0 ||
        position.col >= size_.columns) {
        throw std::out_of_range("cell " + std::to_string(row) + "," + std::to_string(column) +
                                " lies outside the terminal");
    }
    return position;
}

ScreenCell TerminalHarness::cell(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, terminalPosition(row, column), &raw);
    ScreenCell result;
    // libvterm gives 0 for a cell that was never written or was erased; it looks like a space and
    // is compared as one.
    result.character = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    result.foreground = colorOf(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg));
    result.background = colorOf(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg));
    result.blink = raw.attrs.blink != 0;
    return result;
}

std::string TerminalHarness::textAt(int row, int column, int length) const {
    std::string text;
    for (int offset = 0; offset < length; ++offset) {
        appendUtf8(text, cell(row, column + offset).character);
    }
    return text;
}

std::string TerminalHarness::screenText() const {
    // Covers the whole terminal and not only the grid: with an origin row of 3 it starts at grid
    // row -1, which terminalPosition turns into 0.
    const int firstRow = 2 - gridOrigin_.row;
    const int firstColumn = 2 - gridOrigin_.column;
    std::string text;
    for (int row = firstRow; row < firstRow + size_.rows; ++row) {
        std::string line = textAt(row, firstColumn, size_.columns);
        // On a blank line the search returns npos, and npos + 1 wraps to 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + '\n';
    }
    return text;
}

ScreenPosition TerminalHarness::cursorPosition() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
    // The inverse of terminalPosition: with the origin at 1,1 libvterm's 0,0 becomes 1,1.
    return {position.row + 2 - gridOrigin_.row, position.col + 2 - gridOrigin_.column};
}

// An empty result means that the four flag words and the control characters are as they were
// before the start.
std::string TerminalHarness::terminalSettingsChanges() const {
    termios now{};
    if (::tcgetattr(slave_, &now) != 0) {
        throwErrno("tcgetattr");
    }
    std::ostringstream changes;
    appendFlagChange(changes, "c_iflag", settingsAtStart_.c_iflag, now.c_iflag);
    appendFlagChange(changes, "c_oflag", settingsAtStart_.c_oflag, now.c_oflag);
    appendFlagChange(changes, "c_cflag", settingsAtStart_.c_cflag, now.c_cflag);
    appendFlagChange(changes, "c_lflag", settingsAtStart_.c_lflag, now.c_lflag);
    for (std::size_t index = 0; index < NCCS; ++index) {
        if (settingsAtStart_.c_cc[index] != now.c_cc[index]) {
            // The control characters are of a character type and would be printed as raw
            // characters without the conversion to int.
            changes << "c_cc[" << index << "] " << int{settingsAtStart_.c_cc[index]} << " -> "
                    << int{now.c_cc[index]} << "; ";
        }
    }
    return changes.str();
}

void TerminalHarness::printScreen(std::string_view waitedFor) const {
    const ScreenPosition cursor = cursorPosition();
    std::cerr << "Gave up waiting for " << waitedFor << ". The " << size_.columns << "x"
              << size_.rows << " terminal shows (cursor at " << cursor.row << "," << cursor.column
              << (cursorVisible_ ? ", visible" : ", hidden") << "):\n";
    std::istringstream rows(screenText());
    std::string line;
    // Rows are numbered from the top of the terminal, while the cursor above is given in grid
    // coordinates; the two agree when the grid starts in row 1.
    for (int row = 1; std::getline(rows, line); ++row) {
        std::cerr << std::setw(2) << row << '|' << line << '\n';
    }
}

int TerminalHarness::onDamage(VTermRect, void* user) {
    ++static_cast<TerminalHarness*>(user)->damageCount_;
    return 1;
}

int TerminalHarness::onTermProp(VTermProp prop, VTermValue* value, void* user) {
    // Other properties, such as the title, are accepted and ignored.
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        static_cast<TerminalHarness*>(user)->cursorVisible_ = value->boolean != 0;
    }
    return 1;
}

int TerminalHarness::onBell(void* user) {
    ++static_cast<TerminalHarness*>(user)->bellCount_;
    return 1;
}

// CSI 8 ; rows ; columns t, xterm's window operation that asks for a size in cells.
int TerminalHarness::onUnknownCsi(const char* leader, const long arguments[], int count,
                                  const char* intermediates, char command, void* user) {
    auto* harness = static_cast<TerminalHarness*>(user);
    const auto empty = [](const char* text) { return text == nullptr || *text == '\0'; };
    // Returning 0 tells libvterm that the sequence was not handled. A match is, for example, CSI
    // 8;25;80 t, which asks for 25 rows and 80 columns.
    if (!empty(leader) || !empty(intermediates) || command != 't' || count != 3 ||
        CSI_ARG(arguments[0]) != 8) {
        return 0;
    }
    const TerminalSize asked{.columns = static_cast<int>(CSI_ARG(arguments[2])),
                             .rows = static_cast<int>(CSI_ARG(arguments[1]))};
    // Recorded even when the harness does not honour requests, so that a test can check what was
    // asked for.
    harness->sizeRequests_.push_back(asked);
    if (harness->honourSizeRequests_ && asked.columns > 0 && asked.rows > 0) {
        harness->pendingSize_ = asked;
    }
    return 1;
}

void TerminalHarness::onTerminalReply(const char* bytes, std::size_t length, void* user) {
    auto* harness = static_cast<TerminalHarness*>(user);
    const std::string_view reply(bytes, length);
    // Only collected here, because the emulator is still working through its input;
    // sendTerminalReplies writes them later. A replies_ function, if set, may change a reply or
    // drop it by returning an empty string.
    harness->pendingReplies_ += harness->replies_ ? harness->replies_(reply) : std::string(reply);
}

}  // namespace zarnobel::e2e
