// The program's real session on the page: the title screen's tune plays tick by tick on the
// page's clock, keys typed during it are kept for the prompts that follow, a prompt with no key
// waits on the page until one comes, and the canvas ends up with the last screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "FakePage.h"
#include "ManualClock.h"
#include "ReferencePicture.h"
#include "ScriptedDisplay.h"
#include "TuneNotes.h"
#include "TunePlayedAlone.h"
#include "console/ProgramEnd.h"
#include "session/MainMenu.h"
#include "session/Session.h"
#include "shell/TitleScreen.h"
#include "shell/Tunes.h"
#include "sound/TickGrid.h"
#include "web/PageTickClock.h"
#include "web/SteppedTickClock.h"
#include "web/WebDisplay.h"

namespace zarnobel {
namespace {

using namespace std::chrono_literals;

// The session as the browser program makes it, on a page whose clock the test drives.
struct WebSession {
    WebSession() = default;
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // The title and the main menu until the program ends (its exit status) or the page would
    // wait for a key that never comes (-1).
    int run() {
        try {
            TitleScreen(session.console());
            MainMenu(session.console());
        } catch (const ProgramEnd& end) {
            session.finish();
            return end.exitStatus;
        } catch (const PageWaitsForEver&) {
            return -1;
        }
        return 0;
    }

    FakePage page;
    SteppedTickClock clock = pageTickClock(page, page.start());
    RecordingToneGenerator speaker;
    WebDisplay display{page, clock, [] {}};
    Session session{display, clock, speaker, pagePause(page)};
};

TEST(WebSession, KeysTypedDuringTheTitleTuneAnswerTheNextPrompts) {
    WebSession web;
    web.page.typeAt(100ms, pageKey("KeyX", "x"));    // the title's key
    web.page.typeAt(150ms, pageKey("Digit6", "6"));  // the main menu's exit
    EXPECT_EQ(web.run(), 0);

    // The intro tune's notes, every tick in turn; the menu tune takes over at its last tick.
    const std::vector<ToneEvent> intro = playAlone(introTune).tones;
    const std::size_t notes = intro.size() - 1;
    EXPECT_EQ(fromFirstTone(web.speaker.events(), notes), fromFirstTone(intro, notes));
    EXPECT_EQ(web.speaker.started(tuneNotes::menuTuneLast), 1) << "the main menu came";
    for (const FakePage::Sleep& sleep : web.page.sleeps) {
        EXPECT_NE(sleep.kind, PageSleep::awaitingKey) << "no prompt waited for its key";
    }
    EXPECT_EQ(rowText(web.display.screen(), 2, 18, 29), "Thank you for using Zarnobel!");
}

TEST(WebSession, APromptWaitsOnThePageForItsKeyAndTheCanvasShowsItsScreen) {
    WebSession web;
    web.page.typeAt(5s, pageKey("KeyX", "x"));
    EXPECT_EQ(web.run(), -1) << "the main menu waits for a key that never comes";

    // Once the tune's last note was over, the title screen waited without a limit for its key.
    const auto waited = std::find_if(
        web.page.sleeps.begin(), web.page.sleeps.end(),
        [](const FakePage::Sleep& sleep) { return sleep.wokeAt == DisplayClock::duration(5s); });
    ASSERT_NE(waited, web.page.sleeps.end());
    EXPECT_EQ(waited->kind, PageSleep::awaitingKey);
    EXPECT_FALSE(waited->until.has_value());
    EXPECT_EQ(web.page.keysTaken, 1);

    const TextScreen& screen = web.display.screen();
    EXPECT_EQ(rowText(screen, 16, 35, 12), "Choose One: ");
    for (int y = 0; y < reference::pictureHigh; ++y) {
        for (int x = 0; x < reference::pictureWide; ++x) {
            ASSERT_EQ(web.page.canvasPixel(x, y),
                      reference::pixelAt(screen.grid(), screen.border(), true, x, y))
                << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(web.page.fills.back(), reference::rgbOf(screen.border()));
}

// The fatal report's pause gives the page control: a key typed during it comes in and is dropped
// with the keys typed before the report; the key after the pause answers it.
TEST(WebSession, AKeyTypedInTheFatalReportsPauseDoesNotAnswerIt) {
    WebSession web;
    const DisplayClock::duration reportAt = web.page.elapsed();
    web.page.typeAt(reportAt + 50ms, pageKey("KeyA", "a"));
    web.page.typeAt(reportAt + 2s, pageKey("KeyB", "b"));
    EXPECT_EQ(web.session.reportFatalError({.errorNumber = 53, .segment = 0, .offset = 0}), 53);
    EXPECT_EQ(web.page.elapsed(), reportAt + 2s) << "the key after the pause answered";
    EXPECT_EQ(web.page.keysTaken, 2);
}

}  // namespace
}  // namespace zarnobel
