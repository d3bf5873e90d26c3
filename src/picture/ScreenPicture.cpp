#include "picture/ScreenPicture.h"

#include <algorithm>

#include "console/CgaPalette.h"
#include "picture/PictureGeometry.h"
#include "picture/VgaFont.h"

namespace zarnobel {
namespace {

// The line-drawing codes whose ninth column repeats the eighth, so that their lines join.
constexpr int firstJoiningCode = 192;
constexpr int lastJoiningCode = 223;

bool joinsNextCell(std::uint8_t code) {
    return code >= firstJoiningCode && code <= lastJoiningCode;
}

// Row `row` of a cell as nine pixel bits, leftmost in bit 8.
unsigned cellRowBits(std::uint8_t code, int row) {
    const unsigned bits = glyphRow(code, row);
    const unsigned ninth = joinsNextCell(code) ? bits & 1U : 0U;
    return bits << 1U | ninth;
}

bool glyphIsBlank(std::uint8_t code) {
    for (int row = 0; row < glyphHeight; ++row) {
        if (glyphRow(code, row) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

Pixel cgaPixel(int colour) {
    const Rgb& rgb = cgaRgb[static_cast<std::size_t>(colour) & 15U];
    return Pixel{rgb.red} << 16U | Pixel{rgb.green} << 8U | Pixel{rgb.blue};
}

bool hasVisibleBlink(const TextScreen::Grid& grid) {
    for (const auto& row : grid) {
        for (const Cell& cell : row) {
            if (cell.blink && cell.foreground != cell.background && !glyphIsBlank(cell.code)) {
                return true;
            }
        }
    }
    return false;
}

ScreenPicture::ScreenPicture(int scale) : scale_(0), width_(0), height_(0) {
    setScale(scale);
}

// The new pixels first: where they cannot be had, the picture stays as it was. The old ones are
// given back, also when the new scale is smaller.
void ScreenPicture::setScale(int scale) {
    scale = std::max(1, scale);
    const int width = pictureWidth * scale;
    const int height = pictureHeight * scale;
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    pixels_ = std::move(pixels);
    scale_ = scale;
    width_ = width;
    height_ = height;
    painted_ = false;
}

PixelRect ScreenPicture::paint(const TextScreen::Grid& grid, int border, bool blinkShowsGlyph) {
    int firstRow = TextScreen::rows;
    int lastRow = -1;
    int firstColumn = TextScreen::columns;
    int lastColumn = -1;
    for (int row = 0; row < TextScreen::rows; ++row) {
        for (int column = 0; column < TextScreen::columns; ++column) {
            const Cell& cell = grid[row][column];
            const Look look{.code = cell.code,
                            .foreground = cell.foreground,
                            .background = cell.background,
                            .glyphShown = !cell.blink || blinkShowsGlyph};
            Look& shown = shown_[row][column];
            if (painted_ && look == shown) {
                continue;
            }
            paintCell(row, column, look);
            shown = look;
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
            firstColumn = std::min(firstColumn, column);
            lastColumn = std::max(lastColumn, column);
        }
    }
    if (!painted_ || border != shownBorder_) {
        paintBorder(border);
        shownBorder_ = border;
        painted_ = true;
        return {.left = 0, .top = 0, .width = width_, .height = height_};
    }
    if (lastRow < 0) {
        return {};
    }
    const int cellPixelsWide = cellWidth * scale_;
    const int cellPixelsHigh = cellHeight * scale_;
    return {.left = borderWidth * scale_ + firstColumn * cellPixelsWide,
            .top = borderWidth * scale_ + firstRow * cellPixelsHigh,
            .width = (lastColumn - firstColumn + 1) * cellPixelsWide,
            .height = (lastRow - firstRow + 1) * cellPixelsHigh};
}

// Each row of the glyph is drawn once at its scale and then copied down for the scale's lines.
void ScreenPicture::paintCell(int row, int column, const Look& look) {
    const Pixel foreground = cgaPixel(look.foreground);
    const Pixel background = cgaPixel(look.background);
    const int left = (borderWidth + column * cellWidth) * scale_;
    const int top = (borderWidth + row * cellHeight) * scale_;
    const int rowPixels = cellWidth * scale_;
    for (int glyphLine = 0; glyphLine < cellHeight; ++glyphLine) {
        const unsigned bits = look.glyphShown ? cellRowBits(look.code, glyphLine) : 0U;
        Pixel* line =
            &pixels_[static_cast<std::size_t>((top + glyphLine * scale_) * width_ + left)];
        for (int x = 0; x < cellWidth; ++x) {
            const bool set = (bits >> static_cast<unsigned>(cellWidth - 1 - x) & 1U) != 0;
            std::fill_n(line + x * scale_, scale_, set ? foreground : background);
        }
        for (int copy = 1; copy < scale_; ++copy) {
            std::copy_n(line, rowPixels, line + static_cast<std::ptrdiff_t>(copy) * width_);
        }
    }
}

void ScreenPicture::paintBorder(int border) {
    const Pixel colour = cgaPixel(border);
    const int band = borderWidth * scale_;
    fill(0, 0, width_, band, colour);
    fill(0, height_ - band, width_, band, colour);
    fill(0, band, band, height_ - 2 * band, colour);
    fill(width_ - band, band, band, height_ - 2 * band, colour);
}

void ScreenPicture::fill(int left, int top, int width, int height, Pixel colour) {
    for (int y = top; y < top + height; ++y) {
        std::fill_n(&pixels_[static_cast<std::size_t>(y * width_ + left)], width, colour);
    }
}

}  // namespace zarnobel
