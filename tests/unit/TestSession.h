// The program's real session for tests, on a manual clock, a tone generator that records every
// call and a scripted display: every tick count is exact, and a run takes microseconds. It runs in
// the process's test environment, which it makes where the process has none yet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "ScriptedDisplay.h"
#include "TestEnvironment.h"
#include "session/Session.h"

namespace zarnobel {

struct TestSession {
    explicit TestSession(std::vector<std::optional<std::string>> keys = {}) {
        display.script(std::move(keys));
    }

    Console& console() { return session.console(); }
    TextScreen& screen() { return display.screen(); }
    Keyboard& keyboard() { return session.console().keyboard; }
    TunePlayer& player() { return session.console().player; }

    const test::TestEnvironment& environment = test::hermeticProcess();
    ManualClock clock;
    RecordingToneGenerator speaker;
    ScriptedDisplay display;
    Session session{display, clock, speaker};
};

}  // namespace zarnobel
