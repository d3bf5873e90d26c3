// Runs the program's window on a virtual X display of its own (Xvfb), types keys into it with
// xdotool, takes screenshots with ImageMagick's import, closes it as a window manager would, and
// measures the CPU time it spends.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TestEnvironment.h"

namespace zarnobel::e2e {

// An X server with one screen of the given size, from construction to destruction.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(int width = 1600, int height = 1000);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY; empty when the server did not start.
    const std::string& name() const { return name_; }
    // Makes this the display that windows of this process open on; false without a server.
    bool useInThisProcess() const;
    // Ends the server, as when the display goes away under its clients.
    void stop();

  private:
    pid_t server_ = -1;
    std::string name_;
};

// A window manager on a display, as a desktop has (it honours a window's full screen request),
// from construction to destruction.
class WindowManager {
  public:
    // It runs in a test environment of its own whose data folder holds the themes it needs.
    explicit WindowManager(const VirtualDisplay& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether it runs and has announced itself on the display.
    bool running() const { return running_; }

  private:
    test::TestEnvironment environment_;
    pid_t manager_ = -1;
    bool running_ = false;
};

// A display that takes connections on a TCP display number of its own and never answers them
// (the kernel accepts them), or answers with the start of a setup reply that never ends.
class UnansweringDisplay {
  public:
    enum class Answer { nothing, halfASetupReply };
    explicit UnansweringDisplay(Answer answer);
    ~UnansweringDisplay();
    UnansweringDisplay(const UnansweringDisplay&) = delete;
    UnansweringDisplay& operator=(const UnansweringDisplay&) = delete;

    // "127.0.0.1:N", for DISPLAY; empty when no display number could be had.
    const std::string& name() const { return name_; }

  private:
    int listener_ = -1;
    std::string name_;
    std::atomic<bool> stopping_ = false;
    std::thread answering_;
};

// A screenshot: 0x00RRGGBB pixels, row by row.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// How long a wait on the window may take before it fails. A wait ends as soon as its state is
// there; on two busy cores a window of 8000 x 8000 pixels takes over 15 s to shrink and redraw.
inline constexpr std::chrono::milliseconds windowTimeout{45000};

// How the program runs besides its environment and arguments.
struct RunOptions {
    // A limit on the program's address space in bytes; none when 0.
    std::size_t addressSpaceLimit = 0;
    // Where its standard error goes; the test's own when empty.
    std::filesystem::path errorOutput;
    // The run's test environment (its .asoundrc, its variables); DISPLAY is the display's.
    test::EnvironmentSettings environment;
};

class WindowRun {
  public:
    // Starts the program with `arguments` in `workDirectory`, on `display`, in a test
    // environment of its own (RunOptions::environment) with the given variables set or replaced.
    WindowRun(const VirtualDisplay& display, const std::filesystem::path& workDirectory,
              const std::map<std::string, std::string>& environment = {},
              std::vector<std::string> arguments = {"--window"}, const RunOptions& options = {});
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Waits until the window titled "Zarnobel" is there; false when it does not come in time.
    bool waitForWindow(std::chrono::milliseconds timeout = windowTimeout);
    // Types keys by their X key names ("x", "Return", "F1"), as a keyboard would.
    void key(std::string_view keyNames);
    std::optional<Screenshot> screenshot() const;
    // Takes screenshots until one satisfies the predicate; the last one taken is kept.
    bool waitForPicture(const std::function<bool(const Screenshot&)>& shows,
                        std::chrono::milliseconds timeout = windowTimeout);
    const std::optional<Screenshot>& lastScreenshot() const { return last_; }
    // Asks the window to close, as a window manager's close button does.
    void close();
    // Resizes the window, as a user or a window manager may.
    void resize(int width, int height);
    // Sends the window `count` pointer motions at once, as a wildly moved mouse would.
    void floodWithPointerMotions(int count);
    // Sends the window `count` presses of the key named, as a stuck or scripted keyboard would.
    void floodWithKeyPresses(const std::string& keyName, int count);
    pid_t pid() const { return child_; }
    // The window's X id, for tools such as xprop.
    const std::string& windowId() const { return window_; }
    std::optional<int> waitExit(std::chrono::milliseconds timeout = windowTimeout);
    // CPU time the program has used so far, all its threads.
    std::chrono::nanoseconds cpuTime() const;
    // CPU time of the program's main thread alone, which draws the window and waits for events.
    std::chrono::nanoseconds mainThreadCpuTime() const;
    const test::TestEnvironment& environment() const { return environment_; }

  private:
    std::string display_;
    test::TestEnvironment environment_;
    pid_t child_ = -1;
    std::optional<int> exitStatus_;
    std::string window_;
    std::optional<Screenshot> last_;
};

// Runs a command with DISPLAY set and returns its standard output; nothing when it fails.
std::optional<std::string> runOnDisplay(const std::string& display,
                                        const std::vector<std::string>& command);

}  // namespace zarnobel::e2e
