// Bytes the terminal presenter writes for the title screen and the main menu, against a full
// repaint of the same screens, measured in the same run.
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "audio/SilentSpeaker.h"
#include "audio/ThreadTickClock.h"
#include "console/FatalError.h"
#include "console/Keyboard.h"
#include "console/ProgramEnd.h"
#include "console/TextScreen.h"
#include "shell/TitleScreen.h"
#include "sound/TunePlayer.h"
#include "terminal/TerminalPresenter.h"

namespace zarnobel {
namespace {

class CountingOutput : public TextOutput {
  public:
    void write(std::string_view bytes) override { count += bytes.size(); }
    std::size_t count = 0;
};

struct Frame {
    std::string name;
    std::size_t changedBytes;
    std::size_t repaintBytes;
};

// Presents the screen at every wait, as the session does, and records each frame's
// cost both ways: as the incremental presenter writes it and as a full repaint.
class FrameRecorder {
  public:
    explicit FrameRecorder(const TextScreen& screen)
        : screen_(screen), incremental_(incrementalBytes_, ColorDepth::trueColor) {}

    void present(const std::string& name) {
        const std::size_t before = incrementalBytes_.count;
        incremental_.present(screen_);
        CountingOutput repaintBytes;
        TerminalPresenter repaint(repaintBytes, ColorDepth::trueColor);
        repaint.present(screen_);
        frames.push_back({name, incrementalBytes_.count - before, repaintBytes.count});
    }

    std::vector<Frame> frames;

  private:
    const TextScreen& screen_;
    CountingOutput incrementalBytes_;
    TerminalPresenter incremental_;
};

// Types "x" at the title screen and "6" at the main menu, presenting before each key.
class ScriptedKeys : public KeySource {
  public:
    explicit ScriptedKeys(FrameRecorder& recorder) : recorder_(recorder) {}
    std::optional<std::string> takeKey() override {
        static const char* names[] = {"title screen key prompt", "main menu key prompt"};
        static const char* keys[] = {"x", "6"};
        if (next_ >= 2) {
            throw ProgramEnd{0};
        }
        recorder_.present(names[next_]);
        return std::string(keys[next_++]);
    }
    void awaitKey() override {}

  private:
    FrameRecorder& recorder_;
    int next_ = 0;
};

}  // namespace
}  // namespace zarnobel

int main() {
    using namespace zarnobel;
    TextScreen screen;
    FrameRecorder recorder(screen);
    ScriptedKeys keys(recorder);
    Keyboard keyboard(keys);
    ThreadTickClock clock;
    SilentSpeaker speaker;
    TunePlayer player(clock, speaker);
    int tunes = 0;
    player.setBeforeWait([&] { recorder.present("before tune " + std::to_string(++tunes)); });
    Console console{screen, keyboard, player};
    try {
        TitleScreen(console);
        MainMenu(console);
    } catch (const ProgramEnd&) {
    }
    player.stop();
    clock.halt();
    std::printf("%-28s %10s %14s %8s\n", "frame", "written", "full repaint", "ratio");
    for (const auto& frame : recorder.frames) {
        std::printf(
            "%-28s %10zu %14zu %8.3f\n", frame.name.c_str(), frame.changedBytes, frame.repaintBytes,
            static_cast<double>(frame.changedBytes) / static_cast<double>(frame.repaintBytes));
    }
    return 0;
}
