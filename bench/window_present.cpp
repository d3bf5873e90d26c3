// Time to present in the window: the whole screen changed, and one cell changed, at scales 1
// and 3, against copying the whole picture's pixels once at the same scale (the baseline). The
// window runs on a virtual X display of its own, so the time includes handing the frame to X.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "WindowHarness.h"
#include "picture/PictureGeometry.h"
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
    explicit Window(int scale) {
        SDL_SetWindowSize(window.window(), pictureWidth * scale, pictureHeight * scale);
        SDL_PumpEvents();
    }
    SdlWindow window;
    WindowPresenter presenter{*window.renderer()};
};

void fullScreenChange(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    const TextScreen::Grid grids[] = {fullScreen(0), fullScreen(1)};
    std::size_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(window.presenter.present(grids[++frame % 2], 9, 0ns));
    }
}

void oneCellChange(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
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

BENCHMARK(copyWholePicture)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(fullScreenChange)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(oneCellChange)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarnobel

int main(int argc, char** argv) {
    const zarnobel::e2e::VirtualDisplay display(2400, 1400);
    if (!display.useInThisProcess()) {
        std::fprintf(stderr, "window_present: Xvfb did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
