// Draws arbitrary screens one after the other through one presenter, with the capabilities and the
// window size the input chooses, and checks after each present that a terminal emulator shows the
// grid exactly and that only sequences the terminal has were written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "EmulatedTerminal.h"
#include "terminal/TerminalPresenter.h"

namespace {

using namespace zarnobel;

constexpr std::size_t longestInput = 4096;

// A problem found is told before the run stops.
void requireNone(const std::string& problem) {
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
}

class CollectingOutput : public TextOutput {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    int next(int count) { return at_ < size_ ? data_[at_++] % count : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

TerminalCapabilities capabilitiesFrom(int bits) {
    const auto bit = [&](int index) { return ((bits >> index) & 1) != 0; };
    // A terminal whose last cell scrolls is given ICH: without it that cell cannot be shown.
    return {.eraseLine = bit(0),
            .eraseDisplay = bit(1),
            .eraseCharacters = bit(2),
            .repeatCharacter = bit(3),
            .repeatAnyGlyph = bit(3) && bit(10),
            .backgroundErase = bit(4),
            .columnAddress = bit(5),
            .rowAddress = bit(6),
            .cursorForward = bit(7),
            .deferredWrap = bit(8),
            .lastCellScrolls = bit(9),
            .insertCharacter = bit(9),
            .lineFeedKeepsColumn = bit(11),
            .brightIsBold = bit(12)};
}

struct Window {
    int rows, columns, originRow, originColumn;
};
constexpr Window windows[] = {{25, 80, 1, 1}, {27, 82, 2, 2}, {26, 81, 1, 1}, {30, 90, 3, 6}};

// A few screen operations, as the program's own screens are made of.
void drawSome(TextScreen& screen, Input& input) {
    for (int operation = 1 + input.next(8); operation > 0 && !input.empty(); --operation) {
        switch (input.next(5)) {
            case 0:
                screen.setColors(Color{input.next(32)}, Color{input.next(16)},
                                 Color{input.next(16)});
                break;
            case 1:
                screen.locate(1 + input.next(25), 1 + input.next(80));
                break;
            case 2:
                screen.clear();
                break;
            default: {
                const char glyphs[] = {' ', 'a', 'Z', '\xcd', '\xdb', '\0', '\xff', '\x1b'};
                const auto character = glyphs[input.next(8)];
                screen.print(std::string(static_cast<std::size_t>(1 + input.next(90)), character));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > longestInput) {
        return 0;
    }
    Input input(data, size);
    const TerminalCapabilities capabilities =
        capabilitiesFrom(input.next(256) | input.next(4) << 8 | input.next(8) << 10);
    constexpr ColorDepth depths[] = {ColorDepth::ansi16, ColorDepth::palette256,
                                     ColorDepth::trueColor};
    const ColorDepth depth = depths[input.next(3)];
    const Window window = windows[input.next(4)];
    CollectingOutput output;
    TerminalPresenter presenter(output, depth, capabilities);
    presenter.resize(window.rows, window.columns);
    // The colours a cell is to show are those of the pen the presenter writes for the terminal.
    EmulatedTerminal terminal(window.rows, window.columns,
                              {.depth = depth, .brightIsBold = capabilities.brightIsBold});
    TextScreen screen;
    do {
        drawSome(screen, input);
        presenter.present(screen);
        const std::string scroll = terminal.feedWatchingLastCell(output.text);
        requireNone(capabilities.lastCellScrolls ? scroll : "");
        requireNone(unsupportedSequence(output.text, capabilities));
        output.text.clear();
        requireNone(terminal.gridMismatch(screen, window.originRow, window.originColumn));
    } while (!input.empty());
    presenter.present(screen);
    requireNone(output.text.empty() ? "" : "the same screen again wrote bytes");
    return 0;
}
