// Runs the program's window on a virtual X display of its own (Xvfb), types keys into it with
// xdotool, takes screenshots with ImageMagick's import, closes it as a window manager would, and
// measures the CPU time it spends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  private:
    pid_t server_ = -1;
    std::string name_;
};

// A screenshot: 0x00RRGGBB pixels, row by row.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline constexpr std::chrono::milliseconds windowTimeout{15000};

class WindowRun {
  public:
    // Starts the program with `arguments` in `workDirectory`, on `display`, with the test's
    // environment and the given variables set.
    WindowRun(const VirtualDisplay& display, const std::filesystem::path& workDirectory,
              const std::map<std::string, std::string>& environment = {},
              std::vector<std::string> arguments = {"--window"});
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
    std::optional<int> waitExit(std::chrono::milliseconds timeout = windowTimeout);
    // CPU time the program has used so far, all its threads.
    std::chrono::nanoseconds cpuTime() const;
    // CPU time of the program's main thread alone, which draws the window and waits for events.
    std::chrono::nanoseconds mainThreadCpuTime() const;

  private:
    std::string display_;
    pid_t child_ = -1;
    std::optional<int> exitStatus_;
    std::string window_;
    std::optional<Screenshot> last_;
};

// Runs a command with DISPLAY set and returns its standard output; nothing when it fails.
std::optional<std::string> runOnDisplay(const std::string& display,
                                        const std::vector<std::string>& command);

}  // namespace zarnobel::e2e
