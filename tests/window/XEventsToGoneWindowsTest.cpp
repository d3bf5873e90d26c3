// X errors that come from a window destroyed on one connection while another still sends it
// events, as SDL's wake-up of its own event wait does at the program's end.
#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros (Bool) would otherwise replace.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <memory>
#include <vector>

#include "WindowHarness.h"
#include "window/SdlWindow.h"
#include "window/XEventsToGoneWindows.h"

namespace zarnobel {
namespace {

std::vector<unsigned char> requestsSeen;

int recordRequest(::Display* /*display*/, XErrorEvent* error) {
    requestsSeen.push_back(error->request_code);
    return 0;
}

class XEventsToGoneWindows : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        display = std::make_unique<e2e::VirtualDisplay>();
        ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    }
    static void TearDownTestSuite() { display.reset(); }

    void SetUp() override {
        requestsSeen.clear();
        XSetErrorHandler(&recordRequest);
        forgiveEventsSentToGoneWindows();
        owner_ = XOpenDisplay(display->name().c_str());
        sender_ = XOpenDisplay(display->name().c_str());
        ASSERT_NE(owner_, nullptr);
        ASSERT_NE(sender_, nullptr);
        gone_ = XCreateSimpleWindow(owner_, DefaultRootWindow(owner_), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(owner_, gone_);
        XSync(owner_, False);
    }
    void TearDown() override {
        XCloseDisplay(sender_);
        XCloseDisplay(owner_);
        XSetErrorHandler(nullptr);
    }

    static inline std::unique_ptr<e2e::VirtualDisplay> display;
    ::Display* owner_ = nullptr;
    ::Display* sender_ = nullptr;
    Window gone_ = 0;
};

// Without the forgiveness the handler before would see it; Xlib's own would end the program.
TEST_F(XEventsToGoneWindows, AnEventSentToAGoneWindowIsNoError) {
    XEvent wakeUp{};
    wakeUp.xclient.type = ClientMessage;
    wakeUp.xclient.window = gone_;
    wakeUp.xclient.format = 32;
    XSendEvent(sender_, gone_, False, NoEventMask, &wakeUp);
    XSync(sender_, False);
    EXPECT_TRUE(requestsSeen.empty());
}

TEST_F(XEventsToGoneWindows, EveryOtherErrorGoesToTheHandlerBefore) {
    XMapWindow(sender_, gone_);
    XSync(sender_, False);
    EXPECT_EQ(requestsSeen, std::vector<unsigned char>{X_MapWindow});
}

// SDL puts back the X error handler it found at its start when it closes its connections, which
// is where the error comes: the window's handler must be the one it finds.
TEST_F(XEventsToGoneWindows, TheHandlerStandsWhileSdlClosesItsConnections) {
    ASSERT_TRUE(display->useInThisProcess());
    XSetErrorHandler(nullptr);
    { const SdlWindow window; }
    const XErrorHandler standing = XSetErrorHandler(nullptr);
    forgiveEventsSentToGoneWindows();
    EXPECT_EQ(XSetErrorHandler(nullptr), standing) << "the forgiving handler after the window";
}

}  // namespace
}  // namespace zarnobel
