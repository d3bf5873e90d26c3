/*
 * Paints the text grid into a pixel buffer and hands the page that buffer with the rectangle that
 * changed. The buffer, the last border and the last text live on between calls, so the page is
 * told of a border or text only when it differs from the one before. The text is built and
 * compared only once the picture has changed.
 */
#include "web/WebPresenter.h"

#include <cstddef>
#include <utility>

#include "console/CgaPalette.h"
#include "picture/PictureGeometry.h"
#include "web/ScreenText.h"

namespace zarnobel {
namespace {

constexpr Pixel opaque = 0xFF000000U;

}  // namespace

// A canvas's ImageData holds bytes R, G, B, A; read as a little-endian 32-bit pixel, that is
// 0xAABBGGRR.
Palette canvasPalette() {
    Palette palette{};
    for (std::size_t colour = 0; colour < palette.size(); ++colour) {
        const Rgb rgb = cgaRgb[colour];
        // Red 0xAA, green 0x55 and blue 0 give 0xFF0055AA.
        palette[colour] = opaque | (Pixel{rgb.blue} << 16U) | (Pixel{rgb.green} << 8U) | rgb.red;
    }
    return palette;
}

WebPresenter::WebPresenter(Page& page)
    : page_(page), pixels_(static_cast<std::size_t>(pictureWidth) * pictureHeight) {}

bool WebPresenter::present(const TextScreen::Grid& grid, int border, DisplayTime time) {
    static const Palette palette = canvasPalette();
    const PixelCanvas canvas{.pixels = pixels_.data(),
                             .width = pictureWidth,
                             .height = pictureHeight,
                             .pitch = pictureWidth};
    const PixelRect changed =
        picture_.paint(grid, border, blinkShowsGlyph(time), canvas, 0, 0, palette);
    // pageBorder_ starts at -1, which no colour from 0 to 15 equals, so the first call fills the
    // page.
    if (border != pageBorder_) {
        page_.fillAround(cgaPixel(border & 15));
        pageBorder_ = border;
    }
    if (changed.empty()) {
        return false;  // nor has the text changed
    }
    page_.showPicture(canvas, changed);
    if (std::string text = screenText(grid); text != pageText_) {
        page_.showText(text);
        pageText_ = std::move(text);
    }
    return true;
}

}  // namespace zarnobel
