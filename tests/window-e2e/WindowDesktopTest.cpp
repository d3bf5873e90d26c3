// The real program's window as a desktop shows it, on a virtual X display with a window manager:
// Alt-Enter for full screen, the icon and the window class of its desktop entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProgramScreens.h"
#include "WindowHarness.h"
#include "WindowPictures.h"
#include "WindowProgramTest.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int screenWidth = WindowProgramTest::displayWidth;
constexpr int screenHeight = WindowProgramTest::displayHeight;

class WindowOnADesktop : public WindowProgramTest {
  protected:
    void SetUp() override {
        WindowProgramTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(manager_.running()) << "openbox did not start";
        run_ = start();
        ASSERT_FALSE(HasFailure()) << "no window to look at";
    }
    void TearDown() override {
        run_.reset();
        WindowProgramTest::TearDown();
    }

    std::optional<std::string> property(const std::string& format, const std::string& name) {
        return e2e::runOnDisplay(display_.name(),
                                 {"xprop", "-id", run_->windowId(), "-notype", format, name});
    }

    e2e::WindowManager manager_{display_};
    std::unique_ptr<e2e::WindowRun> run_;
};

// A picture and its colour around it: the window's picture `windowed` at its scale, centred on a
// shot of the whole screen, which is the border's colour everywhere else.
bool showsCentredOnTheScreen(const e2e::Screenshot& shot, const e2e::Screenshot& windowed) {
    if (shot.width != screenWidth || shot.height != screenHeight) {
        return false;
    }
    const int left = (screenWidth - windowed.width) / 2;
    const int top = (screenHeight - windowed.height) / 2;
    const std::uint32_t border = windowed.at(0, 0);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const bool inside =
                x >= left && y >= top && x < left + windowed.width && y < top + windowed.height;
            if (shot.at(x, y) != (inside ? windowed.at(x - left, y - top) : border)) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(WindowOnADesktop, AltEnterTogglesFullScreen) {
    // The main menu, in its coloured border, at scale 2 in a window that holds it exactly.
    const Screens screens = screensFor({"x", "6"});
    run_->key("x");
    ASSERT_TRUE(run_->waitForPicture(shows(screens.atPolls[1]))) << "the main menu's prompt";
    const auto windowed = run_->lastScreenshot();
    ASSERT_TRUE(windowed.has_value());
    ASSERT_EQ(windowed->width, 1472);
    ASSERT_NE(windowed->at(0, 0), 0U) << "the main menu's border is coloured";

    run_->key("alt+Return");
    EXPECT_TRUE(run_->waitForPicture([&](const e2e::Screenshot& shot) {
        return showsCentredOnTheScreen(shot, *windowed);
    })) << "full screen, the picture at scale 2 in the middle";
    run_->key("alt+Return");
    EXPECT_TRUE(run_->waitForPicture([&](const e2e::Screenshot& shot) {
        return shot.width == windowed->width && shot.pixels == windowed->pixels;
    })) << "the window again";
    EXPECT_EQ(run_->waitExit(300ms), std::nullopt) << "Alt-Enter is no key for the prompt";
}

// The desktop entry names the window's class, and shows the drawing whose renderings are
// installed as the icon; the window carries both.
TEST_F(WindowOnADesktop, CarriesTheDesktopEntrysIconAndClass) {
    std::ifstream entry(fs::path(ZARNOBEL_SOURCE_DIR) / "packaging" / "zarnobel.desktop");
    std::string startupClass;
    for (std::string line; std::getline(entry, line);) {
        if (line.rfind("StartupWMClass=", 0) == 0) {
            startupClass = line.substr(15);
        }
    }
    ASSERT_FALSE(startupClass.empty());
    const auto windowClass = property("8s", "WM_CLASS");
    ASSERT_TRUE(windowClass.has_value());
    EXPECT_NE(windowClass->find(", \"" + startupClass + "\"\n"), std::string::npos) << *windowClass;

    const auto icon = property("32c", "_NET_WM_ICON");
    ASSERT_TRUE(icon.has_value());
    std::istringstream numbers(icon->substr(icon->find('=') + 1));
    std::vector<std::uint32_t> values;
    for (std::string number; std::getline(numbers, number, ',');) {
        values.push_back(static_cast<std::uint32_t>(std::stoul(number)));
    }
    ASSERT_GE(values.size(), 2U);
    ASSERT_EQ(values[0], 48U);
    ASSERT_EQ(values[1], 48U);
    ASSERT_EQ(values.size(), 2U + 48 * 48);

    const auto rendering = e2e::runOnDisplay(
        display_.name(),
        {"convert", std::string(ZARNOBEL_SOURCE_DIR) + "/packaging/icons/zarnobel-48.png", "-depth",
         "8", "rgba:-"});
    ASSERT_TRUE(rendering.has_value());
    ASSERT_EQ(rendering->size(), 4U * 48 * 48);
    for (std::size_t pixel = 0; pixel < 48 * 48; ++pixel) {
        const auto channel = [&](std::size_t c) {
            return static_cast<std::uint32_t>(
                static_cast<unsigned char>((*rendering)[4 * pixel + c]));
        };
        const std::uint32_t alpha = channel(3);
        const std::uint32_t expected =
            alpha == 0 ? 0 : alpha << 24U | channel(0) << 16U | channel(1) << 8U | channel(2);
        const std::uint32_t shown = (values[2 + pixel] >> 24U) == 0 ? 0 : values[2 + pixel];
        ASSERT_EQ(shown, expected) << "icon pixel " << pixel % 48 << ", " << pixel / 48;
    }
}

}  // namespace
}  // namespace zarnobel
