// The real program's CPU time with --window while the main menu's prompt waits for a key, over
// 5 s, as a share of the wall time (the baseline): the whole program and its main thread, which
// draws the window and waits for its events. It runs on a virtual X display of its own.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "WindowHarness.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto measured = 5s;
// Time for the menu's tune to end and the prompt to wait.
constexpr auto settle = 1500ms;

double percentOf(std::chrono::nanoseconds used, Clock::duration wall) {
    return 100.0 * std::chrono::duration<double>(used).count() /
           std::chrono::duration<double>(wall).count();
}

int measure() {
    const e2e::VirtualDisplay display;
    if (display.name().empty()) {
        std::fprintf(stderr, "window_program_idle: Xvfb did not start\n");
        return 1;
    }
    const auto work = std::filesystem::temp_directory_path();
    e2e::WindowRun run(display, work);
    if (!run.waitForWindow()) {
        std::fprintf(stderr, "window_program_idle: no window titled Zarnobel\n");
        return 1;
    }
    run.key("x");
    // The main menu's border is coloured, unlike the title's.
    if (!run.waitForPicture(
            [](const e2e::Screenshot& shot) { return shot.width > 0 && shot.at(0, 0) != 0; })) {
        std::fprintf(stderr, "window_program_idle: the main menu did not show\n");
        return 1;
    }
    std::this_thread::sleep_for(settle);
    const auto processBefore = run.cpuTime();
    const auto windowBefore = run.mainThreadCpuTime();
    const auto start = Clock::now();
    std::this_thread::sleep_for(measured);
    const auto process = run.cpuTime() - processBefore;
    const auto window = run.mainThreadCpuTime() - windowBefore;
    const auto wall = Clock::now() - start;
    std::printf(
        "the program at the idle main menu prompt over %.3f s wall: whole program CPU "
        "%.3f ms = %.4f %%, its main thread (the window) %.3f ms = %.4f %%\n",
        std::chrono::duration<double>(wall).count(),
        std::chrono::duration<double, std::milli>(process).count(), percentOf(process, wall),
        std::chrono::duration<double, std::milli>(window).count(), percentOf(window, wall));
    run.close();
    return run.waitExit() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zarnobel

int main() {
    return zarnobel::measure();
}
