// What the program's two entries share: the terminal program's and the window program's. They
// differ only in the display they open.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "console/Display.h"
#include "session/ProgramOptions.h"
#include "session/ScreensRun.h"

namespace zarnobel {

// Opens the display; the window, which has no bell of its own, sounds `beep` for one.
using DisplayOpening = std::function<std::unique_ptr<Display>(std::function<void()> beep)>;

// The version and the folder the recipes are installed in, as the build names them.
ProgramFacts programFacts();

// --help, --version or a bad argument: the text and the exit status.
int answerWithoutSession(const ProgramRequest& request);

// The run the options ask for: the standard streams checked, the display, clock and speaker
// made, the screens shown, the end; the exit status.
int runProgram(const ProgramRequest& request, const DisplayOpening& openDisplay);

// After runProgram, with the display given back: flushes the output and, where a thread may still
// hold the dynamic loader (a speaker's opening under way), ends the process at once without the
// exit handlers, which would wait for it. Otherwise returns the status for main to return.
int endWithoutWaitingForTheSpeaker(int exitStatus);

}  // namespace zarnobel
