// The window's pixels as SDL shows them, read back from its surface on a virtual X display with
// room for scale 3, and held against pictures worked out from the font table and the CGA palette.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ReferencePicture.h"
#include "TestSession.h"
#include "WindowHarness.h"
#include "WindowShows.h"
#include "shell/Console.h"
#include "shell/TitleScreen.h"
#include "window/SdlWindow.h"
#include "window/WindowPresenter.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;

// Fixture whose tests hand a grid, a border colour and a clock time to the presenter, then compare
// the window's surface pixel by pixel. The suite shares one virtual display, while each test gets
// a window and presenter of its own, so nothing drawn earlier can make a comparison pass.
class WindowPixels : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Wide and high enough for the largest windows asked for below, 2999 across and 1257 down.
        display = std::make_unique<e2e::VirtualDisplay>(3000, 1400);
        ASSERT_TRUE(display->useInThisProcess()) << "Xvfb did not start";
    }
    static void TearDownTestSuite() { display.reset(); }

    // Scale 1 unless a test says otherwise.
    WindowPixels() { resize(736, 416); }

    void resize(int width, int height) { SDL_SetWindowSize(window.window(), width, height); }

    testing::AssertionResult windowShows(const TextScreen::Grid& grid, int border, bool blinkOn,
                                         int expectedScale) {
        // The qualifier is needed: the member of the same name hides the free function, and an
        // unqualified call would not compile.
        return zarnobel::windowShows(*window.window(), grid, border, blinkOn, expectedScale);
    }

    static inline std::unique_ptr<e2e::VirtualDisplay> display;
    // Must stay declared before the presenter, which is built from this window and is destroyed
    // before it.
    SdlWindow window;
    WindowPresenter presenter{*window.window()};
};

TEST_F(WindowPixels, TitleScreen) {
    TestSession run({"x"});
    TitleScreen(run.console());
    ASSERT_FALSE(run.display.snapshots().empty());
    const TextScreen& shown = run.display.snapshots().front();

    // Twice 736 x 416 each way, so the whole scale goes from 1 to 2.
    resize(1472, 832);
    EXPECT_TRUE(presenter.present(shown.grid(), shown.border(), 0ns));
    EXPECT_TRUE(windowShows(shown.grid(), shown.border(), true, 2));
}

TEST_F(WindowPixels, EveryCodeInSeveralColourPairs) {
    constexpr std::uint8_t pairs[][2] = {{7, 0}, {15, 1}, {0, 7}, {11, 5}, {10, 2}, {12, 6}};
    for (const auto& pair : pairs) {
        TextScreen::Grid grid{};
        // Fills all 25 rows of 80. Codes start over every 256 cells, so index 256 puts code 0 at
        // row 3, column 16, and each code appears at least seven times.
        for (int index = 0; index < 2000; ++index) {
            grid[index / 80][index % 80] = Cell{.code = static_cast<std::uint8_t>(index % 256),
                                                .foreground = pair[0],
                                                .background = pair[1]};
        }
        presenter.present(grid, 0, 0ns);
        EXPECT_TRUE(windowShows(grid, 0, true, 1)) << int{pair[0]} << " on " << int{pair[1]};
    }
}

TEST_F(WindowPixels, BorderAtScalesOneAndThreeInWindowsOfOddSize) {
    TextScreen::Grid grid{};
    // Opposite corners of the grid, so a picture shifted or cut off at either end shows up.
    grid[0][0] = Cell{.code = 219, .foreground = 14, .background = 1};
    grid[24][79] = Cell{.code = 'Z', .foreground = 15, .background = 4};
    // In the last size the width alone would allow scale 4, as 2999 / 736 is 4, but the height
    // holds it to 3: the smaller quotient decides.
    const std::pair<int, int> sizes[] = {{801, 433}, {2211, 1257}, {2999, 1251}};
    const int scales[] = {1, 3, 3};
    for (std::size_t i = 0; i < 3; ++i) {
        resize(sizes[i].first, sizes[i].second);
        EXPECT_TRUE(presenter.present(grid, 9, 0ns)) << "a resize draws the window again";
        EXPECT_TRUE(windowShows(grid, 9, true, scales[i]))
            << sizes[i].first << " x " << sizes[i].second;
    }
    // Grid and window size are those of the last round, so only the border differs.
    presenter.present(grid, 13, 0ns);
    EXPECT_TRUE(windowShows(grid, 13, true, 3)) << "a new border colour fills the window";
}

TEST_F(WindowPixels, BlinkInBothPhasesFromTheClock) {
    TextScreen::Grid grid{};
    grid[12][40] = Cell{.code = 'B', .foreground = 14, .background = 1, .blink = true};
    // The steady neighbour must stay visible while the blinking cell is hidden.
    grid[12][41] = Cell{.code = 'b', .foreground = 14, .background = 1};
    presenter.present(grid, 0, 0ns);
    EXPECT_TRUE(windowShows(grid, 0, true, 1));
    ASSERT_EQ(nextPictureChange(grid, 0ns), 228'571'429ns);

    EXPECT_TRUE(presenter.present(grid, 0, 228'571'429ns));
    EXPECT_TRUE(windowShows(grid, 0, false, 1)) << "the second phase shows only the background";
    // 300 ms lies between the changes at about 228.6 and 457.1 ms.
    EXPECT_FALSE(presenter.present(grid, 0, 300ms)) << "the same phase draws nothing";
    EXPECT_TRUE(presenter.present(grid, 0, 457'142'858ns));
    EXPECT_TRUE(windowShows(grid, 0, true, 1));

    grid[12][40].blink = false;
    EXPECT_EQ(nextPictureChange(grid, 0ns), std::nullopt) << "no blink, no wake";
}

TEST_F(WindowPixels, UnchangedScreenDrawsNothingAndAChangedCellShows) {
    TextScreen::Grid grid{};
    EXPECT_TRUE(presenter.present(grid, 0, 0ns));
    // A second spans several blink phases, but no cell blinks, so time alone changes nothing.
    EXPECT_FALSE(presenter.present(grid, 0, 1s));
    grid[7][7] = Cell{.code = '#', .foreground = 10, .background = 0};
    EXPECT_TRUE(presenter.present(grid, 0, 2s));
    EXPECT_TRUE(windowShows(grid, 0, true, 1));
    // Grid and border stay as last presented, so the draw that follows can come only from this
    // call.
    presenter.invalidate();
    EXPECT_TRUE(presenter.present(grid, 0, 3s)) << "a lost window is drawn again";
}

}  // namespace
}  // namespace zarnobel
