// Runs a program in a pseudo-terminal of its own and reads what it draws through libvterm, so an
// end-to-end test can send keys and assert the cells, cursor, bell and exit of the real binary.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vterm.h>

#include "TestEnvironment.h"

namespace zarnobel::e2e {

struct TerminalSize {
    int columns = 80;
    int rows = 25;

    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// A 1-based row and column.
struct ScreenPosition {
    int row = 1;
    int column = 1;

    friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

// CellColor::cga when the cell has the terminal's default colour.
inline constexpr int defaultColor = -1;
// CellColor::cga when the colour is none of the sixteen CGA colours.
inline constexpr int notCga = -2;

// A cell colour as the terminal holds it, and the CGA colour number it stands for.
struct CellColor {
    enum class Kind { Default, Indexed, Rgb };

    Kind kind = Kind::Default;
    int index = 0;          // palette index, when Indexed
    std::uint32_t rgb = 0;  // 0xRRGGBB, when Rgb
    int cga = defaultColor;
};

struct ScreenCell {
    char32_t character = U' ';
    CellColor foreground;
    CellColor background;
    bool blink = false;
};

struct LaunchOptions {
    std::string program = ZARNOBEL_BINARY;
    std::vector<std::string> arguments;
    TerminalSize size;
    // The terminal cell that cell(1, 1) reads: {2, 2} where the program frames its grid.
    ScreenPosition gridOrigin;
    // Added to, or replacing, the harness's test environment (see TestEnvironment.h): TERM
    // xterm-256color, COLORTERM truecolor, LANG C.UTF-8, HOME, the XDG folders of its own and
    // no DISPLAY.
    std::map<std::string, std::string> environment;
    // Removed from the environment after that, e.g. "COLORTERM" for the sixteen-colour path.
    std::vector<std::string> unsetEnvironment;
    // Takes from the program the capabilities that let root read any file, so that file modes
    // hold for it even when the tests run as root.
    bool obeyFileModes = false;
    // Standard input from a pipe that sendToInput writes, in place of the terminal.
    bool inputFromPipe = false;
    // Standard output into this file (relative to the work directory), in place of the terminal.
    std::filesystem::path outputFile;
    // Signals the program inherits as ignored, as nohup ignores SIGHUP; all others default.
    std::vector<int> ignoredSignals;
    // Starts the program with its standard error closed, as `2>&-` does.
    bool standardErrorClosed = false;
    // The terminal takes the size a program asks for (CSI 8 ; rows ; columns t), as VTE and
    // konsole do; otherwise it refuses, as most terminals do. Every request is kept either way.
    bool honourSizeRequests = false;
    // What the terminal answers in place of each of its replies (a cursor position report, for
    // one), to stand for a terminal that answers otherwise or not at all; as they are when unset.
    std::function<std::string(std::string_view reply)> replies;
};

inline constexpr std::chrono::milliseconds defaultTimeout{10000};

class TerminalHarness {
  public:
    // The program's environment: the test environment with these settings (the home's
    // .asoundrc names ALSA's null device unless they name another), then LaunchOptions'.
    explicit TerminalHarness(const test::EnvironmentSettings& settings = {});
    ~TerminalHarness();
    TerminalHarness(const TerminalHarness&) = delete;
    TerminalHarness& operator=(const TerminalHarness&) = delete;

    // Fixtures, before start(): paths are relative to the working directory (or the home).
    const std::filesystem::path& workDirectory() const { return workDirectory_; }
    const std::filesystem::path& homeDirectory() const { return homeDirectory_; }
    const test::TestEnvironment& environment() const { return environment_; }
    void writeFile(const std::filesystem::path& relative, std::string_view bytes) const;
    void writeHomeFile(const std::filesystem::path& relative, std::string_view bytes) const;
    void makeDirectory(const std::filesystem::path& relative) const;
    void setMode(const std::filesystem::path& relative, std::filesystem::perms mode) const;

    void start(const LaunchOptions& options = {});

    void send(std::string_view bytes);
    // With LaunchOptions::inputFromPipe: writes to the program's standard input; closeInput ends
    // it.
    void sendToInput(std::string_view bytes);
    void closeInput();
    // Sets the pty's window size; the kernel signals SIGWINCH to the program.
    void resize(TerminalSize newSize);
    // Only the size the pseudo-terminal reports, for a size no emulator could hold; the emulator
    // keeps its own.
    void reportSize(TerminalSize reported);
    void setGridOrigin(ScreenPosition origin) { gridOrigin_ = origin; }
    void signal(int signalNumber);
    // What a shell does while its job is stopped: puts back the terminal's settings from before
    // the program started and writes on the terminal (its "Stopped" line) itself.
    void restoreTerminalSettings();
    void writeAsShell(std::string_view bytes) { feed(bytes); }
    // Closes the terminal, as a closed terminal window or a dropped line does: the program's
    // terminal hangs up. Nothing more is read from it; waitExit still gives the exit status.
    void hangUp();

    // Reads the program's output until the predicate holds, asking it after each output and
    // every 10 ms; false, with the screen printed to stderr, when the timeout passes first or
    // the program has ended without it.
    bool waitFor(const std::function<bool()>& predicate,
                 std::chrono::milliseconds timeout = defaultTimeout,
                 std::string_view description = "a condition");
    bool waitForText(int row, int column, std::string_view utf8,
                     std::chrono::milliseconds timeout = defaultTimeout);
    // Reads and interprets the program's output for a while, e.g. to see it stay quiet.
    void readFor(std::chrono::milliseconds duration);
    // The exit status (or 128 + the signal), after reading all output; nullopt on timeout.
    std::optional<int> waitExit(std::chrono::milliseconds timeout = defaultTimeout);
    // The signal that ended the program, after waitExit; nothing when it exited by itself.
    std::optional<int> endSignal() const { return endSignal_; }
    bool isRunning();
    // The program's process id, e.g. to read its /proc entries; the time just before its fork.
    pid_t processId() const { return child_; }
    std::chrono::steady_clock::time_point forkedAt() const { return forkedAt_; }

    // Cells in the program's grid coordinates, 1-based from the grid origin, so that row 0 is
    // the frame above a framed grid; a cell outside the terminal throws std::out_of_range.
    ScreenCell cell(int row, int column) const;
    std::string textAt(int row, int column, int length) const;
    // Every terminal row, trailing blanks dropped, one line each.
    std::string screenText() const;
    TerminalSize size() const { return size_; }
    ScreenPosition cursorPosition() const;
    bool cursorVisible() const { return cursorVisible_; }
    int bellCount() const { return bellCount_; }
    // Regions libvterm reported changed; the same count before and after a key: nothing redrawn.
    long damageCount() const { return damageCount_; }
    std::size_t bytesReceived() const { return output_.size(); }
    const std::string& output() const { return output_; }

    // The sizes the program asked the terminal for, in order.
    const std::vector<TerminalSize>& sizeRequests() const { return sizeRequests_; }
    // Bytes typed that the program has not read yet.
    int unreadInput() const;

    // Which terminal settings differ from those the pty had before the program started;
    // empty when all are as they were.
    std::string terminalSettingsChanges() const;

  private:
    static int onDamage(VTermRect rect, void* user);
    static int onTermProp(VTermProp prop, VTermValue* value, void* user);
    static int onBell(void* user);
    static void onTerminalReply(const char* bytes, std::size_t length, void* user);
    static int onUnknownCsi(const char* leader, const long arguments[], int count,
                            const char* intermediates, char command, void* user);
    void setTerminalSize(TerminalSize newSize);

    void openTerminal(TerminalSize terminalSize);
    void launch(const LaunchOptions& options);
    void feed(std::string_view bytes);
    void readAvailable();
    void pump(std::chrono::steady_clock::time_point deadline);
    void writeToProgram(std::string_view bytes);
    void sendTerminalReplies();
    bool reapChild(int waitOptions);
    void readToTheEnd();
    VTermPos terminalPosition(int row, int column) const;
    void printScreen(std::string_view waitedFor) const;

    test::TestEnvironment environment_;
    std::filesystem::path rootDirectory_;
    std::filesystem::path workDirectory_;
    std::filesystem::path homeDirectory_;
    VTerm* terminal_ = nullptr;
    VTermScreen* screen_ = nullptr;
    TerminalSize size_;
    ScreenPosition gridOrigin_;
    int master_ = -1;
    // Kept open so that the terminal outlives the program and its last output can be read.
    int slave_ = -1;
    int childHandle_ = -1;  // pidfd of the child, readable once it has exited
    int inputPipe_ = -1;    // the write end of the program's standard input, when a pipe
    pid_t child_ = -1;
    std::chrono::steady_clock::time_point forkedAt_;
    std::optional<int> exitStatus_;
    std::optional<int> endSignal_;
    bool outputComplete_ = false;
    termios settingsAtStart_{};
    bool cursorVisible_ = true;
    int bellCount_ = 0;
    long damageCount_ = 0;
    std::string output_;
    std::string pendingReplies_;
    bool honourSizeRequests_ = false;
    std::vector<TerminalSize> sizeRequests_;
    std::optional<TerminalSize> pendingSize_;
    std::function<std::string(std::string_view reply)> replies_;
};

}  // namespace zarnobel::e2e
