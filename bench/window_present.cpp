// Time to present in the window: the whole screen changed, and one cell changed, at scales 1
// and 3 and in windows of three sizes; beside them the floors of a full repaint, its painting in
// memory alone and the window's unpainted surface handed to X, and one copy of the picture's
// pixels for scale; and the memory a window at scale 3 takes, in frames of its size. The window
// runs on a virtual X display of its own, so the time includes handing the frame to X. A full
// repaint has no goal against a memory copy: the X server's own copy of the frame costs 1.5 to
// 2.6 memory copies by itself. The goal is a one-cell change that stays flat, whatever the scale
// and the window's size.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "WindowHarness.h"
#include "picture/PictureGeometry.h"
#include "picture/ScreenPicture.h"
#include "window/SdlWindow.h"
#include "window/WindowPresenter.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;

// Two full screens that differ in every cell.
TextScreen::Grid fullScreen(std::uint8_t shift) {
    TextScreen::Grid grid{};
    for (int row = 0; row < TextScreen::rows; ++row) {
        for (int column = 0; column < TextScreen::columns; ++column) {
            grid[row][column] = Cell{.code = static_cast<std::uint8_t>(row * 80 + column + shift),
                                     .foreground = static_cast<std::uint8_t>(9 + shift % 7),
                                     .background = static_cast<std::uint8_t>(1 + shift % 2)};
        }
    }
    return grid;
}

struct Window {
    explicit Window(int scale) : Window(pictureWidth * scale, pictureHeight * scale) {}
    Window(int width, int height) {
        SDL_SetWindowSize(window.window(), width, height);
        SDL_PumpEvents();
    }
    SdlWindow window;
    WindowPresenter presenter{*window.window()};
};

void fullScreenChange(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    const TextScreen::Grid grids[] = {fullScreen(0), fullScreen(1)};
    std::size_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(window.presenter.present(grids[++frame % 2], 9, 0ns));
    }
}

// In a window of the picture's size at the scale, or (with a second argument) a window that much
// wider and higher around it.
void oneCellChange(benchmark::State& state) {
    const auto scale = static_cast<int>(state.range(0));
    const auto margin = state.range(1);
    Window window(pictureWidth * scale + static_cast<int>(margin),
                  pictureHeight * scale + static_cast<int>(margin));
    TextScreen::Grid grid = fullScreen(0);
    window.presenter.present(grid, 9, 0ns);
    for (auto _ : state) {
        grid[12][40].code ^= 1;
        benchmark::DoNotOptimize(window.presenter.present(grid, 9, 0ns));
    }
}

// The baseline: every pixel of the picture copied once.
void copyWholePicture(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    const std::size_t pixels = scale * scale * pictureWidth * pictureHeight;
    std::vector<std::uint32_t> from(pixels, 0x5555FF);
    std::vector<std::uint32_t> to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The painting alone: the whole screen changed, painted into pixels in memory.
void paintInMemory(benchmark::State& state) {
    const auto scale = static_cast<int>(state.range(0));
    ScreenPicture picture(scale);
    std::vector<Pixel> pixels(static_cast<std::size_t>(picture.width() * picture.height()));
    const PixelCanvas canvas{pixels.data(), picture.width(), picture.height(), picture.width()};
    const Palette palette = cgaPalette();
    const TextScreen::Grid grids[] = {fullScreen(0), fullScreen(1)};
    std::size_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(picture.paint(grids[++frame % 2], 9, true, canvas, 0, 0, palette));
        benchmark::ClobberMemory();
    }
}

// The floor of a full repaint: the window's whole surface handed to X as it is, unpainted.
void pushWholeWindow(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    window.presenter.present(fullScreen(0), 9, 0ns);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SDL_UpdateWindowSurface(window.window.window()));
    }
}

BENCHMARK(paintInMemory)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(pushWholeWindow)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyWholePicture)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(fullScreenChange)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(oneCellChange)->Args({1, 0})->Args({3, 0})->Args({3, 150})->Unit(benchmark::kMicrosecond);

// Resident memory of this process in bytes.
long residentBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kilobytes = 0;
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1) {
            break;
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return kilobytes * 1024;
}

// What the window adds to the process at scale 3 once it shows a full screen, against the frame
// of its size (goal: at most 1.5 frames).
void reportWindowMemory() {
    const long before = residentBytes();
    {
        Window window(3);
        window.presenter.present(fullScreen(0), 9, 0ns);
        window.presenter.present(fullScreen(1), 9, 0ns);
        const double frame = 4.0 * pictureWidth * 3 * pictureHeight * 3;
        const double added = static_cast<double>(residentBytes() - before);
        std::printf(
            "window memory at scale 3: %.1f MB above the process without it = %.2f "
            "frames of %.1f MB (goal <= 1.5)\n",
            added / 1e6, added / frame, frame / 1e6);
    }
}

// Keeps each benchmark's time per iteration, in microseconds, as it prints it.
class KeptTimes : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    [[nodiscard]] double time(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? 0.0 : found->second;
    }

  private:
    std::map<std::string, double> times_;
};

// The one-cell change at every scale and size against the least of them (goal: at most 2x, where
// a cost that grew with the pixels would be 9x at scale 3), and each full repaint against
// handing the unpainted frame to X, for information.
bool reportGoals(const KeptTimes& times) {
    constexpr double flatGoal = 2.0;
    const double oneCell[] = {times.time("oneCellChange/1/0"), times.time("oneCellChange/3/0"),
                              times.time("oneCellChange/3/150")};
    const double least = *std::min_element(std::begin(oneCell), std::end(oneCell));
    const double most = *std::max_element(std::begin(oneCell), std::end(oneCell));
    for (const int scale : {1, 3}) {
        const std::string arg = "/" + std::to_string(scale);
        const double full = times.time("fullScreenChange" + arg);
        const double push = times.time("pushWholeWindow" + arg);
        std::printf("full repaint at scale %d: %.1f us = %.2f x handing the frame to X (%.1f us)\n",
                    scale, full, push > 0 ? full / push : 0.0, push);
    }
    const double spread = least > 0 ? most / least : 0.0;
    const bool met = least > 0 && spread <= flatGoal;
    std::printf("goal: one-cell change flat, largest <= %.1f x least: %.1f to %.1f us = %.2f, %s\n",
                flatGoal, least, most, spread, met ? "met" : "MISSED");
    return least > 0;
}

}  // namespace
}  // namespace zarnobel

int main(int argc, char** argv) {
    const zarnobel::e2e::VirtualDisplay display(2400, 1400);
    if (!display.useInThisProcess()) {
        std::fprintf(stderr, "window_present: Xvfb did not start\n");
        return 1;
    }
    zarnobel::reportWindowMemory();
    benchmark::Initialize(&argc, argv);
    zarnobel::KeptTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    return zarnobel::reportGoals(times) ? 0 : 1;
}
