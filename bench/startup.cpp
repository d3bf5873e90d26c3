// How quickly the program starts and how much it holds, each beside its peers in the same run:
// exec to the title screen complete in an 80 x 25 pty beside `less` showing a file until its
// first prompt and `dialog` showing a message box, on a quiet machine, under `stress-ng --cpu 4`
// and with each program's own files dropped from the page cache before every run;
// `--version` exec to exit beside `ls --version`; and the resident memory and shared objects
// mapped at the main menu beside `less` and `dialog` at their first screens. The sound goes to
// ALSA's null device, named by the .asoundrc in the temporary home, and no other plugin loads.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TerminalHarness.h"
#include "console/BoxGlyphs.h"
#include "console/Cp437.h"
#include "shell/ProgramTexts.h"
#include "shell/WelcomeText.h"

extern char** environ;

namespace zarnobel {
namespace {

using Clock = std::chrono::steady_clock;
using e2e::LaunchOptions;
using e2e::TerminalHarness;

constexpr int screenRuns = 20;
constexpr int versionRuns = 50;
constexpr std::string_view nullSoundDevice = "pcm.!default { type null }\n";
constexpr std::string_view beginSynchronizedUpdate = "\x1b[?2026h";
constexpr std::string_view endSynchronizedUpdate = "\x1b[?2026l";
const std::filesystem::path pagedFile = std::filesystem::path(ZARNOBEL_DATA_DIR) / "recipe.lst";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<std::string> findOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

bool showsCp437(const TerminalHarness& terminal, int row, int column, std::string_view text) {
    for (const char code : text) {
        if (terminal.cell(row, column++).character !=
            cp437ToUnicode(static_cast<std::uint8_t>(code))) {
            return false;
        }
    }
    return true;
}

bool showsGlyph(const TerminalHarness& terminal, int row, int column, int code) {
    return terminal.cell(row, column).character == cp437ToUnicode(static_cast<std::uint8_t>(code));
}

// The terminal shows a synchronized update only at its end; none is open.
bool noUpdateOpen(const TerminalHarness& terminal) {
    const std::string& output = terminal.output();
    const std::size_t begun = output.rfind(beginSynchronizedUpdate);
    return begun == std::string::npos ||
           output.find(endSynchronizedUpdate, begun) != std::string::npos;
}

// The title screen as it stands while the intro tune plays: the frame's corners, the heading and
// every welcome line, with no synchronized update left open. Its key prompt comes only after the
// tune, so it measures the tune's length, not the start.
bool titleComplete(const TerminalHarness& terminal) {
    static const auto lines = welcomeLines();
    const std::string heading = std::string(programTitle) + " By: " + std::string(authorName);
    const bool frame = showsGlyph(terminal, 1, 1, cp437::downSingleAndRightDouble) &&
                       showsGlyph(terminal, 1, 79, cp437::downSingleAndLeftDouble) &&
                       showsGlyph(terminal, 15, 1, cp437::upSingleAndRightDouble) &&
                       showsGlyph(terminal, 15, 79, cp437::upSingleAndLeftDouble);
    return frame && showsCp437(terminal, 2, 19, heading) &&
           std::all_of(lines.begin(), lines.end(),
                       [&](const WelcomeLine& line) {
                           return showsCp437(terminal, line.row, 2, line.text);
                       }) &&
           noUpdateOpen(terminal);
}

// less's first prompt names the file on the last row, after the page above it.
bool lessPromptShown(const TerminalHarness& terminal) {
    const std::string name = pagedFile.string();
    return terminal.textAt(25, 1, static_cast<int>(name.size())) == name;
}

struct ScreenRun {
    std::string program;
    std::vector<std::string> arguments;
    std::function<bool(const TerminalHarness&)> complete;
};

ScreenRun oursAtTitle() {
    return {ZARNOBEL_BINARY, {}, &titleComplete};
}

ScreenRun lessOnFile(const std::string& less) {
    return {less, {pagedFile.string()}, &lessPromptShown};
}

constexpr std::string_view dialogMessage = "A message box as the peer's first screen";

// dialog's box is complete once its button is drawn below the message.
bool dialogBoxShown(const TerminalHarness& terminal) {
    const std::string screen = terminal.screenText();
    const std::size_t message = screen.find(dialogMessage);
    return message != std::string::npos && screen.find("OK", message) != std::string::npos;
}

ScreenRun dialogBox(const std::string& dialog) {
    return {dialog, {"--msgbox", std::string(dialogMessage), "10", "60"}, &dialogBoxShown};
}

void startIn(TerminalHarness& terminal, const ScreenRun& run) {
    terminal.writeHomeFile(".asoundrc", nullSoundDevice);
    LaunchOptions options;
    options.program = run.program;
    options.arguments = run.arguments;
    terminal.start(options);
}

// The regular files a process has mapped: its program, its libraries, its locale.
std::set<std::string> mappedFiles(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::set<std::string> paths;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash != std::string::npos && std::filesystem::is_regular_file(line.substr(slash))) {
            paths.insert(line.substr(slash));
        }
    }
    return paths;
}

// Drops the files' pages from the page cache, as after a reboot; pages another process has
// mapped stay (the C library's, for one), as they would for a user too.
void dropFromCache(const std::set<std::string>& paths) {
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

// Milliseconds from the fork until the screen is complete; the program is killed after. Its
// mapped files are added to `files`, where given.
std::optional<double> timeToScreen(const ScreenRun& run, std::set<std::string>* files = nullptr) {
    TerminalHarness terminal;
    startIn(terminal, run);
    if (!terminal.waitFor([&] { return run.complete(terminal); }, e2e::defaultTimeout,
                          "the first screen")) {
        return std::nullopt;
    }
    const double elapsed =
        std::chrono::duration<double, std::milli>(Clock::now() - terminal.forkedAt()).count();
    if (files != nullptr) {
        files->merge(mappedFiles(terminal.processId()));
    }
    return elapsed;
}

// Milliseconds from the spawn until the program has exited, its output thrown away.
std::optional<double> timeToExit(const std::string& program, const char* argument) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{program, argument};
    std::vector<char*> argv;
    for (std::string& text : arguments) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = -1;
    const int failed =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return std::nullopt;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    const double elapsed = millisecondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::optional(elapsed) : std::nullopt;
}

std::optional<double> median(std::vector<double> values) {
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Pair {
    std::vector<double> ours;
    std::vector<double> peer;
};

// The two take turns, so that whatever else the machine does falls on both alike; one run of
// each before, unmeasured, brings their files into the cache.
Pair alternate(int runs, const std::function<std::optional<double>()>& ours,
               const std::function<std::optional<double>()>& peer) {
    ours();
    peer();
    Pair pair;
    for (int run = 0; run < runs; ++run) {
        if (const auto time = ours()) {
            pair.ours.push_back(*time);
        }
        if (const auto time = peer()) {
            pair.peer.push_back(*time);
        }
    }
    return pair;
}

// What a start runs beside: nothing else of ours, four processes that keep a core busy each, or
// nothing in the page cache of the program's own files.
enum class Condition { quiet, busy, cold };

constexpr std::string_view conditionName(Condition condition) {
    switch (condition) {
        case Condition::quiet:
            return "quiet";
        case Condition::busy:
            return "stress-ng --cpu 4";
        case Condition::cold:
            return "cold cache";
    }
    return "";
}

// `stress-ng --cpu 4` in a process group of its own, ended with its workers.
class CpuStress {
  public:
    explicit CpuStress(const std::string& stressNg) {
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> arguments{stressNg, "--cpu", "4", "--quiet"};
        std::vector<char*> argv;
        for (std::string& text : arguments) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&process_, stressNg.c_str(), &actions, &attributes, argv.data(), environ) !=
            0) {
            process_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    ~CpuStress() {
        if (process_ > 0) {
            ::kill(-process_, SIGTERM);
            int status = 0;
            while (::waitpid(process_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    CpuStress(const CpuStress&) = delete;
    CpuStress& operator=(const CpuStress&) = delete;
    [[nodiscard]] bool running() const { return process_ > 0; }

  private:
    pid_t process_ = -1;
};

// The programs take turns, each run of each program alike; in a cold cache every run begins
// with that program's files dropped, as its unmeasured first run found them.
std::vector<std::vector<double>> screenTimes(const std::vector<ScreenRun>& programs,
                                             Condition condition) {
    std::vector<std::set<std::string>> files(programs.size());
    for (std::size_t program = 0; program < programs.size(); ++program) {
        timeToScreen(programs[program], &files[program]);
    }
    std::vector<std::vector<double>> times(programs.size());
    for (int run = 0; run < screenRuns; ++run) {
        for (std::size_t program = 0; program < programs.size(); ++program) {
            if (condition == Condition::cold) {
                dropFromCache(files[program]);
            }
            if (const auto time = timeToScreen(programs[program])) {
                times[program].push_back(*time);
            }
        }
    }
    return times;
}

struct Footprint {
    long residentKb = 0;
    std::size_t sharedObjects = 0;
};

long residentKb(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// Distinct files mapped whose name has ".so" in it: the libraries and the dynamic loader.
std::size_t sharedObjects(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::set<std::string> paths;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::filesystem::path path(line.substr(slash));
        if (path.filename().string().find(".so") != std::string::npos) {
            paths.insert(path.string());
        }
    }
    return paths.size();
}

std::optional<Footprint> footprintOf(TerminalHarness& terminal) {
    const pid_t process = terminal.processId();
    if (!terminal.isRunning()) {
        return std::nullopt;
    }
    return Footprint{residentKb(process), sharedObjects(process)};
}

struct MenuVisit {
    std::optional<double> promptMs;
    std::optional<Footprint> footprint;
};

// One key at the title, once its prompt has come after the intro tune, and the main menu shows.
MenuVisit oursAtMainMenu() {
    TerminalHarness terminal;
    startIn(terminal, oursAtTitle());
    MenuVisit visit;
    if (!terminal.waitForText(23, 26, "Press any old key to continue:")) {
        return visit;
    }
    visit.promptMs =
        std::chrono::duration<double, std::milli>(Clock::now() - terminal.forkedAt()).count();
    terminal.send("x");
    if (terminal.waitForText(16, 35, "Choose One:")) {
        terminal.readFor(std::chrono::milliseconds(200));  // anything the menu still does
        visit.footprint = footprintOf(terminal);
    }
    return visit;
}

// A peer at its first screen, once it has been there a while.
std::optional<Footprint> peerAtFirstScreen(const ScreenRun& run) {
    TerminalHarness terminal;
    startIn(terminal, run);
    if (!terminal.waitFor([&] { return run.complete(terminal); })) {
        return std::nullopt;
    }
    terminal.readFor(std::chrono::milliseconds(200));
    return footprintOf(terminal);
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

std::string milliseconds(std::optional<double> value) {
    if (!value) {
        return "failed";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", *value);
    return text;
}

std::optional<double> ratioOf(std::optional<double> ours, std::optional<double> peer) {
    if (!ours || !peer || *peer <= 0) {
        return std::nullopt;
    }
    return *ours / *peer;
}

void printTimes(const char* figure, const char* peerName, const Pair& pair, double goal) {
    const auto ours = median(pair.ours);
    const auto peer = median(pair.peer);
    const auto ratio = ratioOf(ours, peer);
    std::printf("%-34s %12s  %-16s %12s  %6.2f   (medians of %zu and %zu)\n", figure,
                milliseconds(ours).c_str(), peerName, milliseconds(peer).c_str(),
                ratio.value_or(0.0), pair.ours.size(), pair.peer.size());
    std::printf("goal: %s <= %.1f x %s: %.2f, %s\n", figure, goal, peerName, ratio.value_or(0.0),
                verdict(ratio && *ratio <= goal));
}

// Each condition's medians, ours against the first peer's (less) and the other's beside it.
void printScreenTimes(Condition condition, const std::vector<std::vector<double>>& times) {
    constexpr double goal = 1.0;
    const auto ours = median(times[0]);
    const auto less = median(times[1]);
    const auto dialog = median(times[2]);
    const auto ratio = ratioOf(ours, less);
    const std::string figure = "exec to the title, " + std::string(conditionName(condition));
    std::printf(
        "%-34s %12s  %-16s %12s  %6.2f   dialog %s = %.2f x less   (medians of %zu, "
        "%zu, %zu)\n",
        figure.c_str(), milliseconds(ours).c_str(), "less on a file", milliseconds(less).c_str(),
        ratio.value_or(0.0), milliseconds(dialog).c_str(), ratioOf(dialog, less).value_or(0.0),
        times[0].size(), times[1].size(), times[2].size());
    std::printf("goal: %s <= %.1f x less: %.3f, %s\n", figure.c_str(), goal, ratio.value_or(0.0),
                verdict(ratio && *ratio <= goal));
}

double megabytes(long kilobytes) {
    return static_cast<double>(kilobytes) * 1024.0 / 1e6;
}

void printFootprints(const MenuVisit& ours, const std::optional<Footprint>& less,
                     const std::optional<Footprint>& dialog) {
    constexpr double goalMb = 3.5;
    const Footprint mine = ours.footprint.value_or(Footprint{});
    const Footprint lessFootprint = less.value_or(Footprint{});
    const Footprint dialogFootprint = dialog.value_or(Footprint{});
    const auto ratio = ratioOf(megabytes(mine.residentKb), megabytes(lessFootprint.residentKb));
    std::printf("%-34s %9.2f MB  %-16s %9.2f MB  %6.2f   dialog %.2f MB   (%ld, %ld and %ld kB)\n",
                "resident memory at the main menu", megabytes(mine.residentKb), "less",
                megabytes(lessFootprint.residentKb), ratio.value_or(0.0),
                megabytes(dialogFootprint.residentKb), mine.residentKb, lessFootprint.residentKb,
                dialogFootprint.residentKb);
    std::printf("%-34s %12zu  %-16s %12zu           dialog %zu\n", "shared objects mapped",
                mine.sharedObjects, "less", lessFootprint.sharedObjects,
                dialogFootprint.sharedObjects);
    std::printf("goal: resident memory at the main menu <= %.1f MB: %.2f MB, %s\n", goalMb,
                megabytes(mine.residentKb),
                verdict(ours.footprint && megabytes(mine.residentKb) <= goalMb));
    std::printf("the title's key prompt, after the intro tune: %s from the fork\n",
                milliseconds(ours.promptMs).c_str());
}

}  // namespace
}  // namespace zarnobel

int main() {
    using namespace zarnobel;
    const auto less = findOnPath("less");
    const auto dialog = findOnPath("dialog");
    const auto ls = findOnPath("ls");
    const auto stressNg = findOnPath("stress-ng");
    if (!less || !dialog || !ls || !stressNg) {
        std::fprintf(stderr, "startup: less, dialog, ls and stress-ng must be on PATH\n");
        return 1;
    }
    std::printf("%-34s %12s  %-16s %12s  %6s\n", "figure", "zarnobel", "peer", "", "ratio");
    const std::vector<ScreenRun> programs = {oursAtTitle(), lessOnFile(*less), dialogBox(*dialog)};
    bool measured = true;
    for (const Condition condition : {Condition::quiet, Condition::busy, Condition::cold}) {
        std::optional<CpuStress> stress;
        if (condition == Condition::busy) {
            stress.emplace(*stressNg);
            measured = measured && stress->running();
        }
        const auto times = screenTimes(programs, condition);
        printScreenTimes(condition, times);
        measured = measured && !times[0].empty() && !times[1].empty();
    }
    const Pair versions = alternate(
        versionRuns, [] { return timeToExit(ZARNOBEL_BINARY, "--version"); },
        [&] { return timeToExit(*ls, "--version"); });
    printTimes("--version, exec to exit", "ls --version", versions, 1.5);
    printFootprints(oursAtMainMenu(), peerAtFirstScreen(lessOnFile(*less)),
                    peerAtFirstScreen(dialogBox(*dialog)));
    measured = measured && !versions.ours.empty() && !versions.peer.empty();
    return measured ? 0 : 1;
}
