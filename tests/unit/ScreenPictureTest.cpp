// The picture of the text screen: every glyph in its colours, the ninth column, the border, the
// blink, the scale, and that a paint draws only what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "PictureInMemory.h"
#include "ReferencePicture.h"
#include "picture/BlinkPhase.h"
#include "picture/DesktopScaling.h"
#include "picture/PictureGeometry.h"
#include "picture/ScreenPicture.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;

// Every pixel of the picture against the reference, at the picture's scale.
testing::AssertionResult matchesReference(const PictureInMemory& picture,
                                          const TextScreen::Grid& grid, int border, bool blinkOn) {
    const int scale = picture.scale();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const auto expected = reference::pixelAt(grid, border, blinkOn, x / scale, y / scale);
            if (picture.pixel(x, y) != expected) {
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << picture.pixel(x, y)
                       << ", expected " << expected;
            }
        }
    }
    return testing::AssertionSuccess();
}

// All 256 codes, each in several colour pairs, blinking and not.
TextScreen::Grid everyCodeGrid() {
    TextScreen::Grid grid{};
    constexpr std::uint8_t pairs[][2] = {{7, 0}, {15, 1}, {0, 7}, {14, 4}, {9, 6}, {12, 3}};
    for (int index = 0; index < 2000; ++index) {
        const auto& pair = pairs[(index / 256) % 6];
        grid[index / 80][index % 80] = Cell{.code = static_cast<std::uint8_t>(index % 256),
                                            .foreground = pair[0],
                                            .background = pair[1],
                                            .blink = index >= 1536};
    }
    return grid;
}

TEST(ScreenPicture, EveryCodeInSeveralColourPairsMatchesTheFontAndPalette) {
    const TextScreen::Grid grid = everyCodeGrid();
    for (const bool blinkOn : {true, false}) {
        PictureInMemory picture;
        picture.paint(grid, 9, blinkOn);
        EXPECT_TRUE(matchesReference(picture, grid, 9, blinkOn)) << "blink shows glyph " << blinkOn;
    }
}

TEST(ScreenPicture, NinthColumnRepeatsTheEighthOnlyForLineDrawingCodes) {
    TextScreen::Grid grid{};
    grid[0][0] = Cell{.code = 196, .foreground = 15, .background = 1};
    grid[0][1] = Cell{.code = 65, .foreground = 15, .background = 1};
    grid[0][2] = Cell{.code = 219, .foreground = 14, .background = 4};
    grid[0][3] = Cell{.code = 178, .foreground = 14, .background = 4};
    PictureInMemory picture;
    picture.paint(grid, 0, true);
    const int top = borderWidth;
    const auto ninth = [&](int column, int row) {
        return picture.pixel(borderWidth + column * 9 + 8, top + row);
    };
    // The horizontal line of 196 is its row 7: the ninth column carries it on; above, background.
    EXPECT_EQ(ninth(0, 7), cgaPixel(15));
    EXPECT_EQ(ninth(0, 6), cgaPixel(1));
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(ninth(1, row), cgaPixel(1)) << "A, row " << row;
        EXPECT_EQ(ninth(2, row), cgaPixel(14)) << "full block, row " << row;
    }
    // The dark shade sets its eighth column on row 0, but lies outside 192 to 223.
    EXPECT_EQ(picture.pixel(borderWidth + 3 * 9 + 7, top), cgaPixel(14));
    EXPECT_EQ(ninth(3, 0), cgaPixel(4));
}

TEST(ScreenPicture, ScaleThreeRepeatsEveryPixelAsASquare) {
    const TextScreen::Grid grid = everyCodeGrid();
    PictureInMemory picture(3);
    picture.paint(grid, 13, true);
    EXPECT_EQ(picture.width(), 2208);
    EXPECT_EQ(picture.height(), 1248);
    EXPECT_TRUE(matchesReference(picture, grid, 13, true));
}

TEST(ScreenPicture, PaintDrawsOnlyWhatChanged) {
    TextScreen::Grid grid{};
    PictureInMemory picture(2);
    EXPECT_EQ(picture.paint(grid, 0, true).width, picture.width()) << "the first paint is whole";
    EXPECT_TRUE(picture.paint(grid, 0, true).empty()) << "nothing changed";

    grid[3][10] = Cell{.code = 'x', .foreground = 14, .background = 1};
    grid[5][12] = Cell{.code = 'y', .foreground = 14, .background = 1};
    const PixelRect changed = picture.paint(grid, 0, true);
    EXPECT_EQ(changed.left, (8 + 10 * 9) * 2);
    EXPECT_EQ(changed.top, (8 + 3 * 16) * 2);
    EXPECT_EQ(changed.width, 3 * 9 * 2);
    EXPECT_EQ(changed.height, 3 * 16 * 2);

    // A blinking cell changes with the phase; cells that do not blink stay as they are.
    grid[20][0] = Cell{.code = 'z', .foreground = 7, .background = 0, .blink = true};
    picture.paint(grid, 0, true);
    const PixelRect blinked = picture.paint(grid, 0, false);
    EXPECT_EQ(blinked.top, (8 + 20 * 16) * 2);
    EXPECT_EQ(blinked.height, 16 * 2);
    EXPECT_TRUE(matchesReference(picture, grid, 0, false));

    EXPECT_EQ(picture.paint(grid, 9, false).width, picture.width()) << "a new border is whole";
    EXPECT_TRUE(matchesReference(picture, grid, 9, false));
}

struct CanvasCase {
    const char* name;
    int canvasWidth;
    int canvasHeight;
    int left;  // the picture's corner on the canvas
    int top;
    int scale;
};

// Painted straight into someone else's pixels (a window smaller or larger than the picture, rows
// longer than the canvas is wide): every pixel within the picture as the reference gives it, in
// the canvas's own colour format, and no pixel outside the picture or the canvas touched.
TEST(ScreenPicture, PaintsIntoACanvasOnlyWithinIt) {
    const CanvasCase cases[] = {
        {"LargerCanvas", 900, 500, 50, 40, 1},
        {"SmallerCanvas", 600, 300, -68, -58, 1},
        {"ScaledAndCutOnTheRight", 1500, 900, 100, 30, 2},
        {"ScaledAndCutAtTheBottomLeft", 1400, 800, -5, 20, 2},
    };
    const TextScreen::Grid grid = everyCodeGrid();
    constexpr Pixel untouched = 0xDEADBEEF;
    constexpr int padding = 7;  // pixels past the end of each row, not the canvas's
    // The colours in another format: blue and red swapped, an alpha byte set.
    Palette swapped{};
    for (int colour = 0; colour < 16; ++colour) {
        const Pixel rgb = cgaPixel(colour);
        swapped[static_cast<std::size_t>(colour)] =
            0xFF000000U | (rgb & 0xFFU) << 16U | (rgb & 0xFF00U) | rgb >> 16U;
    }
    for (const CanvasCase& canvasCase : cases) {
        SCOPED_TRACE(canvasCase.name);
        const int pitch = canvasCase.canvasWidth + padding;
        std::vector<Pixel> pixels(static_cast<std::size_t>(pitch * canvasCase.canvasHeight),
                                  untouched);
        const PixelCanvas canvas{pixels.data(), canvasCase.canvasWidth, canvasCase.canvasHeight,
                                 pitch};
        ScreenPicture picture(canvasCase.scale);
        const PixelRect painted =
            picture.paint(grid, 9, true, canvas, canvasCase.left, canvasCase.top, swapped);
        const int scale = canvasCase.scale;
        EXPECT_EQ(painted.left, std::max(0, canvasCase.left));
        EXPECT_EQ(painted.top, std::max(0, canvasCase.top));
        const auto firstWrongPixel = [&]() -> testing::AssertionResult {
            for (int y = 0; y < canvasCase.canvasHeight; ++y) {
                for (int x = 0; x < pitch; ++x) {
                    const int px = x - canvasCase.left;
                    const int py = y - canvasCase.top;
                    const bool inside = x < canvasCase.canvasWidth && px >= 0 && py >= 0 &&
                                        px < picture.width() && py < picture.height();
                    const Pixel rgb =
                        inside ? reference::pixelAt(grid, 9, true, px / scale, py / scale) : 0;
                    const Pixel expected =
                        inside ? 0xFF000000U | (rgb & 0xFFU) << 16U | (rgb & 0xFF00U) | rgb >> 16U
                               : untouched;
                    const Pixel shown = pixels[static_cast<std::size_t>(y * pitch + x)];
                    if (shown != expected) {
                        return testing::AssertionFailure()
                               << "pixel (" << x << ", " << y << ") is " << std::hex << shown
                               << ", expected " << expected;
                    }
                }
            }
            return testing::AssertionSuccess();
        };
        EXPECT_TRUE(firstWrongPixel());
    }
}

TEST(ScreenPicture, BlinkCanBeSeenOnlyWithAGlyphInItsOwnColour) {
    TextScreen::Grid grid{};
    EXPECT_FALSE(hasVisibleBlink(grid));
    grid[0][0] = Cell{.code = 32, .foreground = 7, .background = 0, .blink = true};
    EXPECT_FALSE(hasVisibleBlink(grid)) << "a blank";
    grid[0][0] = Cell{.code = 'A', .foreground = 1, .background = 1, .blink = true};
    EXPECT_FALSE(hasVisibleBlink(grid)) << "foreground as background";
    grid[0][0] = Cell{.code = 'A', .foreground = 9, .background = 1, .blink = true};
    EXPECT_TRUE(hasVisibleBlink(grid));
}

struct PlacementCase {
    int width;
    int height;
    int largestScale;
    PicturePlacement expected;
};

TEST(PictureGeometry, LargestWholeScaleThatFitsCentred) {
    constexpr int any = std::numeric_limits<int>::max();
    const PlacementCase cases[] = {
        {736, 416, any, {1, 0, 0}},
        {1471, 900, any, {1, 367, 242}},
        {1472, 832, any, {2, 0, 0}},
        {2211, 1251, any, {3, 1, 1}},
        {3000, 1300, any, {3, 396, 26}},
        {2208, 1247, any, {2, 368, 207}},
        {600, 300, any, {1, -68, -58}},
        // Capped at what the screen can show.
        {32767, 32767, 2, {2, 15647, 15967}},
        {2211, 1251, 2, {2, 369, 209}},
        {600, 300, 0, {1, -68, -58}},
    };
    for (const auto& [width, height, largestScale, expected] : cases) {
        const PicturePlacement placement = placePicture(width, height, largestScale);
        EXPECT_EQ(placement.scale, expected.scale) << width << " x " << height;
        EXPECT_EQ(placement.left, expected.left) << width << " x " << height;
        EXPECT_EQ(placement.top, expected.top) << width << " x " << height;
    }
    EXPECT_EQ(firstWindowScale(1920, 1080), 2);
    EXPECT_EQ(firstWindowScale(1472, 832), 2);
    EXPECT_EQ(firstWindowScale(1471, 1080), 1);
    EXPECT_EQ(firstWindowScale(1366, 740), 1);
}

// The first window takes the desktop's scaling into account (GDK_SCALE, else Xft.dpi), at the
// largest whole scale up to twice it that the display holds.
TEST(PictureGeometry, FirstScaleTakesTheDesktopsScaling) {
    struct ScalingCase {
        const char* gdkScale;
        const char* resources;
        double scaling;
    };
    const ScalingCase scalings[] = {
        {"", "", 1.0},
        {"2", "", 2.0},
        {"2", "Xft.dpi:\t96\n", 2.0},
        {"", "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2.0},
        {"", "Xft.dpi: 144\n", 1.5},
        {"", "Xft.dpi:\t72\n", 1.0},
        {"0", "Xft.dpi:\t192\n", 2.0},
        {"two", "", 1.0},
        {"2x", "", 1.0},
        {"", "Xft.dpix:\t192\n", 1.0},
        {"", "Xft.dpi:\t\n", 1.0},
    };
    for (const ScalingCase& test : scalings) {
        EXPECT_DOUBLE_EQ(desktopScaling(test.gdkScale, test.resources), test.scaling)
            << test.gdkScale << " / " << test.resources;
    }
    EXPECT_EQ(firstWindowScale(3840, 2160, 2.0), 4);
    EXPECT_EQ(firstWindowScale(3840, 2160, 1.5), 3);
    EXPECT_EQ(firstWindowScale(2560, 1440, 2.0), 3) << "as large as the display holds";
    EXPECT_EQ(firstWindowScale(1920, 1080, 2.0), 2);
    EXPECT_EQ(firstWindowScale(1366, 740, 2.0), 1);
    EXPECT_EQ(firstWindowScale(3840, 2160, 1.0), 2);
}

TEST(BlinkPhase, SixteenFramesOf70HzOnThenOff) {
    // 16 / 70 s = 228,571,428.57 ns.
    EXPECT_TRUE(blinkShowsGlyph(0ns));
    EXPECT_TRUE(blinkShowsGlyph(228'571'428ns));
    EXPECT_FALSE(blinkShowsGlyph(228'571'429ns));
    EXPECT_FALSE(blinkShowsGlyph(457'142'856ns));
    EXPECT_TRUE(blinkShowsGlyph(457'142'858ns));
    EXPECT_EQ(nextBlinkChange(0ns), 228'571'429ns);
    EXPECT_EQ(nextBlinkChange(228'571'429ns), 457'142'858ns);
    // An hour on, the phase is still counted from the start without drift: 15,750 phases.
    EXPECT_EQ(nextBlinkChange(3600s - 1ns), 3600s);
    EXPECT_TRUE(blinkShowsGlyph(3600s));
}

}  // namespace
}  // namespace zarnobel
