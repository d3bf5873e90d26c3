// The page's picture: the canvas gets only the rectangle that changed and ends up as the whole
// picture of the grid, nothing is sent when nothing changed, the page is filled with the border
// colour only when that changes, and the palette's pixels are the canvas's R, G, B, A bytes.
#include "web/WebPresenter.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FakePage.h"
#include "ReferencePicture.h"
#include "console/CgaPalette.h"
#include "picture/PictureGeometry.h"

namespace zarnobel {

// Rectangles compared and printed by the expectations, beside PixelRect so that lookup finds them.
static bool operator==(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

static std::ostream& operator<<(std::ostream& out, const PixelRect& rect) {
    return out << "(" << rect.left << ", " << rect.top << ") " << rect.width << "x" << rect.height;
}

namespace {

using namespace std::chrono_literals;

constexpr PixelRect wholePicture{0, 0, pictureWidth, pictureHeight};

PixelRect cellRect(int row, int column) {
    return {borderWidth + column * cellWidth, borderWidth + row * cellHeight, cellWidth,
            cellHeight};
}

// Every pixel of the page's canvas against the reference picture of the grid, all opaque.
testing::AssertionResult canvasShows(const FakePage& page, const TextScreen::Grid& grid,
                                     int border) {
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const auto expected = reference::pixelAt(grid, border, true, x, y);
            if (page.canvasPixel(x, y) != expected || page.canvasAlpha(x, y) != 255) {
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex
                       << page.canvasPixel(x, y) << " alpha " << int{page.canvasAlpha(x, y)}
                       << ", expected " << expected;
            }
        }
    }
    return testing::AssertionSuccess();
}

TextScreen::Grid greeting() {
    TextScreen::Grid grid{};
    constexpr std::string_view text = "Zarnobel";
    for (std::size_t column = 0; column < text.size(); ++column) {
        grid[2][10 + column] = Cell{
            .code = static_cast<std::uint8_t>(text[column]), .foreground = 14, .background = 1};
    }
    return grid;
}

TEST(WebPresenter, ShowsOnlyWhatChangedAndTheCanvasHoldsTheWholePicture) {
    FakePage page;
    WebPresenter presenter(page);
    TextScreen::Grid grid = greeting();
    EXPECT_TRUE(presenter.present(grid, 0, 0ns));
    ASSERT_EQ(page.shown, std::vector<PixelRect>{wholePicture});
    EXPECT_TRUE(canvasShows(page, grid, 0));

    grid[24][79] = Cell{.code = 'Q', .foreground = 15, .background = 4};
    EXPECT_TRUE(presenter.present(grid, 0, 0ns));
    EXPECT_EQ(page.shown.back(), cellRect(24, 79));
    grid[7][3].code = 'x';
    grid[7][5].code = 'y';
    EXPECT_TRUE(presenter.present(grid, 0, 0ns));
    EXPECT_EQ(page.shown.back(),
              (PixelRect{borderWidth + 3 * cellWidth, borderWidth + 7 * cellHeight, 3 * cellWidth,
                         cellHeight}));
    EXPECT_TRUE(canvasShows(page, grid, 0));
}

TEST(WebPresenter, SendsNothingWhenNothingChanged) {
    FakePage page;
    WebPresenter presenter(page);
    const TextScreen::Grid grid = greeting();
    presenter.present(grid, 3, 0ns);
    const std::size_t shows = page.shown.size();
    const std::size_t fills = page.fills.size();
    // No blinking cell: the blink's phase changes nothing either.
    EXPECT_FALSE(presenter.present(grid, 3, 300ms));
    EXPECT_EQ(page.shown.size(), shows);
    EXPECT_EQ(page.fills.size(), fills);
}

// The text goes to the page at the first showing and again only when a character changes: a new
// colour alone, or the blink's phase, reads the same.
TEST(WebPresenter, GivesThePageTheScreensTextWhenItChanges) {
    FakePage page;
    WebPresenter presenter(page);
    TextScreen::Grid grid = greeting();
    presenter.present(grid, 0, 0ns);
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].substr(0, 20), "\n\n          Zarnobel");
    grid[2][10].foreground = 12;
    grid[2][10].blink = true;
    presenter.present(grid, 0, 300ms);
    EXPECT_EQ(page.texts.size(), 1u);
    grid[2][10].code = 'z';
    presenter.present(grid, 0, 600ms);
    ASSERT_EQ(page.texts.size(), 2u);
    EXPECT_EQ(page.texts[1].substr(0, 20), "\n\n          zarnobel");
}

TEST(WebPresenter, FillsThePageWithTheBorderColourOnlyWhenItChanges) {
    FakePage page;
    WebPresenter presenter(page);
    TextScreen::Grid grid = greeting();
    presenter.present(grid, 0, 0ns);
    EXPECT_EQ(page.fills, std::vector<Pixel>{0x000000});
    grid[0][0].code = '#';
    presenter.present(grid, 0, 0ns);
    EXPECT_EQ(page.fills.size(), 1u) << "a cell changed, not the border";

    presenter.present(grid, 1, 0ns);
    EXPECT_EQ(page.fills, (std::vector<Pixel>{0x000000, 0x0000AA}));
    EXPECT_EQ(page.shown.back(), wholePicture) << "the border is part of the picture";
    EXPECT_TRUE(canvasShows(page, grid, 1));
    presenter.present(grid, 1, 0ns);
    presenter.present(grid, 14, 0ns);
    EXPECT_EQ(page.fills, (std::vector<Pixel>{0x000000, 0x0000AA, 0xFFFF55}));
}

TEST(WebPresenter, BlinkingCellsChangeWithTheBlinksPhase) {
    FakePage page;
    WebPresenter presenter(page);
    TextScreen::Grid grid{};
    grid[10][40] = Cell{.code = 'B', .foreground = 15, .background = 0, .blink = true};
    presenter.present(grid, 0, 0ns);
    const auto change = nextPictureChange(grid, 0ns);
    ASSERT_TRUE(change.has_value());
    EXPECT_FALSE(presenter.present(grid, 0, *change - 1ns));
    EXPECT_TRUE(presenter.present(grid, 0, *change));
    EXPECT_EQ(page.shown.back(), cellRect(10, 40));
    EXPECT_EQ(page.canvasPixel(borderWidth + 40 * cellWidth + 1, borderWidth + 10 * cellHeight + 5),
              0x000000U)
        << "the glyph is off";
    EXPECT_FALSE(nextPictureChange(greeting(), 0ns).has_value());
}

TEST(WebPresenter, CanvasPaletteIsRedGreenBlueOpaqueInMemoryOrder) {
    const Palette palette = canvasPalette();
    for (std::size_t colour = 0; colour < palette.size(); ++colour) {
        std::array<std::uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &palette[colour], bytes.size());
        const Rgb& rgb = cgaRgb[colour];
        EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{rgb.red, rgb.green, rgb.blue, 255}))
            << "colour " << colour;
    }
}

}  // namespace
}  // namespace zarnobel
