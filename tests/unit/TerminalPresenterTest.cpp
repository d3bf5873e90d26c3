// The presenter writes only what changed, in the right colours, and never lets a cell's byte
// reach the terminal as a control code.
#include <gtest/gtest.h>

#include <string>

#include "console/TextScreen.h"
#include "terminal/TerminalPresenter.h"

namespace zarnobel {
namespace {

class CollectingOutput : public TextOutput {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string take() { return std::exchange(text, {}); }
    std::string text;
};

struct PresenterFixture : testing::Test {
    CollectingOutput terminal;
    TextScreen screen;
};

TEST_F(PresenterFixture, UnchangedScreenWritesNothing) {
    TerminalPresenter presenter(terminal, ColorDepth::trueColor);
    screen.setColors(15, 0);
    screen.locate(23, 26);
    screen.printLine("Press any old key to continue:");
    presenter.present(screen);
    EXPECT_FALSE(terminal.take().empty());
    screen.setColors(15, 0);
    screen.locate(23, 26);
    screen.printLine("Press any old key to continue:");
    presenter.present(screen);
    EXPECT_EQ(terminal.take(), "");
}

TEST_F(PresenterFixture, ChangedCellIsWrittenAtItsPlaceAlone) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16);
    presenter.present(screen);
    terminal.take();
    screen.setColors(4, 1);
    screen.locate(3, 7);
    screen.print("A");
    presenter.present(screen);
    // CGA 4 is red, ANSI 1; CGA 1 is blue, ANSI 4.
    EXPECT_EQ(terminal.take(), "\x1b[3;7H\x1b[0;31;44mA");
}

TEST_F(PresenterFixture, TrueColorBlinkAndBrightColors) {
    TerminalPresenter presenter(terminal, ColorDepth::trueColor);
    presenter.present(screen);
    terminal.take();
    screen.setColors(16 + 14, 1);
    screen.print("y");
    presenter.present(screen);
    EXPECT_EQ(terminal.take(), "\x1b[1;1H\x1b[0;5;38;2;255;255;85;48;2;0;0;170my");

    TerminalPresenter ansi(terminal, ColorDepth::ansi16);
    screen.setColors(9, 0);
    screen.clear();
    ansi.present(screen);
    EXPECT_NE(terminal.take().find("\x1b[0;94;40m"), std::string::npos) << "light blue is ANSI 12";
}

TEST_F(PresenterFixture, ControlCodesInCellsGoOutAsGlyphs) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16);
    presenter.present(screen);
    terminal.take();
    screen.print(std::string("\x1b\x08\x7f\x9b", 4));
    presenter.present(screen);
    const std::string bytes = terminal.take();
    // ESC, BS and DEL are written as glyphs; 0x9B is not passed through as a C1 control either.
    EXPECT_NE(bytes.find("\u2190\u25D8\u2302\u00A2"), std::string::npos);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0x1b) {
            EXPECT_EQ(bytes[i + 1], '[') << "only the presenter's own sequences start with ESC";
        } else {
            EXPECT_TRUE(byte >= 0x20) << "control byte " << int(byte) << " at " << i;
        }
    }
}

TEST_F(PresenterFixture, LargeTerminalFramesTheGridInTheBorderColor) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16);
    presenter.resize(30, 100);
    screen.setColors(13, 0, 9);
    screen.print("M");
    presenter.present(screen);
    const std::string bytes = terminal.take();
    EXPECT_NE(bytes.find("\x1b[2;2H\x1b[0;95;40mM"), std::string::npos) << "grid inside the frame";
    EXPECT_NE(bytes.find("\x1b[1;1H\x1b[0;30;104m "), std::string::npos) << "frame in light blue";
    EXPECT_EQ(presenter.rowBelowScreen(), 28);

    screen.setColors(7, 0, 0);
    presenter.present(screen);
    EXPECT_NE(terminal.take().find("\x1b[0;30;40m"), std::string::npos) << "frame redrawn black";
}

TEST_F(PresenterFixture, SmallTerminalShowsNoticeUntilEnlarged) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16);
    presenter.resize(20, 60);
    screen.print("hidden");
    presenter.present(screen);
    const std::string notice = terminal.take();
    EXPECT_NE(notice.find("at least 80 columns and 25 rows"), std::string::npos);
    EXPECT_EQ(notice.find("hidden"), std::string::npos);
    presenter.present(screen);
    EXPECT_EQ(terminal.take(), "") << "the notice is written once";

    presenter.resize(25, 80);
    presenter.present(screen);
    const std::string repaint = terminal.take();
    EXPECT_NE(repaint.find("hidden"), std::string::npos);
    EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos) << "the whole screen comes back";

    presenter.resize(25, 80);  // shrunk and grown back between two looks
    presenter.present(screen);
    EXPECT_NE(terminal.take().find("hidden"), std::string::npos) << "drawn again all the same";
}

}  // namespace
}  // namespace zarnobel
