#include "picture/ScreenPicture.h"

#include <algorithm>
#include <cstring>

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

// Writes `count` pixels, the background with the foreground's difference masked in: four at a
// time, their masks loaded before any pixel is stored, so that the compiler can do the four as
// one. Returns where the next pixels go.
Pixel* putMasked(Pixel* out, const Pixel* masks, int count, Pixel foreground, Pixel background) {
    const Pixel difference = foreground ^ background;
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const Pixel m0 = masks[x];
        const Pixel m1 = masks[x + 1];
        const Pixel m2 = masks[x + 2];
        const Pixel m3 = masks[x + 3];
        out[x] = background ^ (difference & m0);
        out[x + 1] = background ^ (difference & m1);
        out[x + 2] = background ^ (difference & m2);
        out[x + 3] = background ^ (difference & m3);
    }
    for (; x < count; ++x) {
        out[x] = background ^ (difference & masks[x]);
    }
    return out + count;
}

// For every pattern of nine pixel bits, the cell row's pixels at `scale` as masks: all ones
// where the foreground shows.
std::vector<std::vector<Pixel>> rowMasksAt(int scale) {
    const int rowPixels = cellWidth * scale;
    std::vector<std::vector<Pixel>> masks;
    masks.reserve(std::size_t{1} << cellWidth);
    for (unsigned bits = 0; bits < 1U << cellWidth; ++bits) {
        std::vector<Pixel>& row = masks.emplace_back(static_cast<std::size_t>(rowPixels));
        for (int x = 0; x < rowPixels; ++x) {
            const auto bit = static_cast<unsigned>(cellWidth - 1 - x / scale);
            row[static_cast<std::size_t>(x)] = (bits >> bit & 1U) != 0 ? ~Pixel{0} : Pixel{0};
        }
    }
    return masks;
}

}  // namespace

Pixel cgaPixel(int colour) {
    const Rgb& rgb = cgaRgb[static_cast<std::size_t>(colour) & 15U];
    return Pixel{rgb.red} << 16U | Pixel{rgb.green} << 8U | Pixel{rgb.blue};
}

Palette cgaPalette() {
    Palette palette{};
    for (int colour = 0; colour < 16; ++colour) {
        palette[static_cast<std::size_t>(colour)] = cgaPixel(colour);
    }
    return palette;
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

std::optional<DisplayTime> nextPictureChange(const TextScreen::Grid& grid, DisplayTime time) {
    if (!hasVisibleBlink(grid)) {
        return std::nullopt;
    }
    return nextBlinkChange(time);
}

ScreenPicture::ScreenPicture(int scale) {
    setScale(scale);
}

// What the new scale needs first: where it cannot be had, the picture stays as it was.
void ScreenPicture::setScale(int scale) {
    scale = std::max(1, scale);
    std::vector<Pixel> line(static_cast<std::size_t>(pictureWidth * scale));
    std::vector<std::vector<Pixel>> masks = rowMasksAt(scale);
    line_ = std::move(line);
    rowMasks_ = std::move(masks);
    scale_ = scale;
    width_ = pictureWidth * scale;
    height_ = pictureHeight * scale;
    painted_ = false;
}

PixelRect ScreenPicture::paint(const TextScreen::Grid& grid, int border, bool blinkShowsGlyph,
                               const PixelCanvas& canvas, int left, int top,
                               const Palette& palette) {
    const Target target{canvas, left, top, palette};
    const bool whole = !painted_ || border != shownBorder_;
    std::array<Span, TextScreen::rows> spans{};
    for (int row = 0; row < TextScreen::rows; ++row) {
        for (int column = 0; column < TextScreen::columns; ++column) {
            const Cell& cell = grid[row][column];
            const Look look{.code = cell.code,
                            .foreground = cell.foreground,
                            .background = cell.background,
                            .glyphShown = !cell.blink || blinkShowsGlyph};
            Look& shown = shown_[row][column];
            if (whole || look != shown) {
                shown = look;
                spans[row].first = std::min(spans[row].first, column);
                spans[row].last = std::max(spans[row].last, column);
            }
        }
    }
    if (whole) {
        paintBorder(target, palette[static_cast<std::size_t>(border) & 15U]);
        shownBorder_ = border;
        painted_ = true;
    }
    int firstRow = TextScreen::rows;
    int lastRow = -1;
    Span columns;
    for (int row = 0; row < TextScreen::rows; ++row) {
        if (spans[row].first <= spans[row].last) {
            paintRow(row, spans[row], target);
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
            columns.first = std::min(columns.first, spans[row].first);
            columns.last = std::max(columns.last, spans[row].last);
        }
    }
    if (whole) {
        return onCanvas(target, {.left = 0, .top = 0, .width = width_, .height = height_});
    }
    if (lastRow < 0) {
        return {};
    }
    const int cellPixelsWide = cellWidth * scale_;
    const int cellPixelsHigh = cellHeight * scale_;
    return onCanvas(target, {.left = borderWidth * scale_ + columns.first * cellPixelsWide,
                             .top = borderWidth * scale_ + firstRow * cellPixelsHigh,
                             .width = (columns.last - columns.first + 1) * cellPixelsWide,
                             .height = (lastRow - firstRow + 1) * cellPixelsHigh});
}

// Each line of the glyphs is put together once across the changed cells, from the row masks and
// the cells' colours, and then copied to the scale's other lines. Where all of it falls on the
// canvas it is put together there, in its first line; otherwise in a line apart, and only the
// part on the canvas copied.
void ScreenPicture::paintRow(int row, Span span, const Target& target) {
    const int spanLeft = (borderWidth + span.first * cellWidth) * scale_;
    const int spanWidth = (span.last - span.first + 1) * cellWidth * scale_;
    const auto rowBytes = static_cast<std::size_t>(spanWidth) * sizeof(Pixel);
    const auto& looks = shown_[row];
    const int rowPixels = cellWidth * scale_;
    for (int glyphLine = 0; glyphLine < cellHeight; ++glyphLine) {
        const int pictureY = (borderWidth + row * cellHeight + glyphLine) * scale_;
        const PixelRect block = onCanvas(target, {spanLeft, pictureY, spanWidth, scale_});
        const bool whole = block.width == spanWidth && block.height == scale_;
        Pixel* const first = whole ? canvasAt(target, block.left, block.top) : line_.data();
        Pixel* out = first;
        for (int column = span.first; column <= span.last; ++column) {
            const Look& look = looks[column];
            const unsigned bits = look.glyphShown ? cellRowBits(look.code, glyphLine) : 0U;
            out = putMasked(out, rowMasks_[bits].data(), rowPixels,
                            target.palette[look.foreground & 15U],
                            target.palette[look.background & 15U]);
        }
        for (int copy = whole ? 1 : 0; copy < scale_; ++copy) {
            if (whole) {
                std::memcpy(canvasAt(target, block.left, block.top + copy), first, rowBytes);
            } else {
                copyLine(target, spanLeft, pictureY + copy, spanWidth);
            }
        }
    }
}

Pixel* ScreenPicture::canvasAt(const Target& target, int x, int y) {
    return target.canvas.pixels + static_cast<std::ptrdiff_t>(y) * target.canvas.pitch + x;
}

// The first `width` pixels of the line to picture row `pictureY` from column `pictureX`, as far
// as the canvas reaches.
void ScreenPicture::copyLine(const Target& target, int pictureX, int pictureY, int width) {
    const PixelRect area = onCanvas(target, {pictureX, pictureY, width, 1});
    if (area.empty()) {
        return;
    }
    const int skipped = area.left - (target.left + pictureX);
    std::memcpy(canvasAt(target, area.left, area.top), line_.data() + skipped,
                static_cast<std::size_t>(area.width) * sizeof(Pixel));
}

void ScreenPicture::paintBorder(const Target& target, Pixel colour) {
    const int band = borderWidth * scale_;
    fill(target, {0, 0, width_, band}, colour);
    fill(target, {0, height_ - band, width_, band}, colour);
    fill(target, {0, band, band, height_ - 2 * band}, colour);
    fill(target, {width_ - band, band, band, height_ - 2 * band}, colour);
}

void ScreenPicture::fill(const Target& target, const PixelRect& area, Pixel colour) {
    const PixelRect shown = onCanvas(target, area);
    for (int y = shown.top; y < shown.top + shown.height; ++y) {
        std::fill_n(canvasAt(target, shown.left, y), shown.width, colour);
    }
}

// A rectangle of the picture as the part of the canvas it covers.
PixelRect ScreenPicture::onCanvas(const Target& target, const PixelRect& area) {
    const int left = std::max(0, target.left + area.left);
    const int top = std::max(0, target.top + area.top);
    const int right = std::min(target.canvas.width, target.left + area.left + area.width);
    const int bottom = std::min(target.canvas.height, target.top + area.top + area.height);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {.left = left, .top = top, .width = right - left, .height = bottom - top};
}

}  // namespace zarnobel
