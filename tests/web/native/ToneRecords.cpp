// The sound records of the native player for the browser tests: the real session on a manual
// clock runs the title and the main menu with the keys given as arguments, typed by a user who
// waits at each prompt until the tunes are over, and every tone change the player makes is
// printed as JSON with the number of keys taken before it: each tune's changes come between two
// keys, so the browser's tone log can be set beside them tune by tune.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "TestSession.h"
#include "console/ProgramEnd.h"
#include "session/MainMenu.h"
#include "shell/TitleScreen.h"
#include "sound/TickClock.h"
#include "sound/ToneClock.h"
#include "sound/ToneGenerator.h"

namespace zarnobel {
namespace {

// Records every change with the keys taken at that moment.
class KeyCountingRecorder : public ToneGenerator {
  public:
    struct Change {
        ToneEvent event;
        int keysTaken;
    };

    explicit KeyCountingRecorder(const ScriptedDisplay& display) : display_(display) {}
    void startTone(std::uint16_t divisor, std::uint64_t tick) override {
        changes_.push_back({toneStarted(divisor, tick), display_.keysGiven()});
    }
    void switchOff(std::uint64_t tick) override {
        changes_.push_back({switchedOff(tick), display_.keysGiven()});
    }
    const std::vector<Change>& changes() const { return changes_; }

  private:
    const ScriptedDisplay& display_;
    std::vector<Change> changes_;
};

// At a wait that may sleep the tunes play on until they are over, and then the key comes.
class PatientDisplay : public ScriptedDisplay {
  public:
    explicit PatientDisplay(ManualClock& clock) : clock_(clock) {}
    DisplayEvents waitForEvents(const EventWait& wait) override {
        const bool maySleep = wait.want != EventWant::eventsOnly && wait.readableFd < 0 &&
                              (!wait.until || *wait.until > DisplayClock::now());
        if (maySleep) {
            clock_.runUntilIdle();
        }
        return ScriptedDisplay::waitForEvents(wait);
    }

  private:
    ManualClock& clock_;
};

struct RecordedRun {
    ManualClock clock;
    PatientDisplay display{clock};
    KeyCountingRecorder speaker{display};
    Session session{display, clock, speaker};
};

void printChanges(const std::vector<KeyCountingRecorder::Change>& changes) {
    std::cout << "{\"toneClockHz\":" << toneClockHz << ",\"secondsPerTick\":[" << tickNumerator
              << "," << tickDenominator << "],\"silenceDivisor\":" << silenceDivisor
              << ",\"changes\":[";
    const char* separator = "";
    for (const auto& [event, keysTaken] : changes) {
        std::cout << separator << "{\"keysTaken\":" << keysTaken << ",\"tick\":" << event.tick;
        if (event.kind == ToneEvent::Kind::switchOff) {
            std::cout << ",\"off\":true}";
        } else {
            std::cout << ",\"divisor\":" << event.divisor << "}";
        }
        separator = ",";
    }
    std::cout << "]}\n";
}

}  // namespace
}  // namespace zarnobel

int main(int argc, char** argv) {
    using namespace zarnobel;
    std::vector<std::optional<std::string>> keys(argv + 1, argv + argc);
    RecordedRun run;
    run.display.script(std::move(keys));
    run.display.keysOnlyAtWaits = true;
    try {
        TitleScreen(run.session.console());
        MainMenu(run.session.console());
    } catch (const ProgramEnd&) {
    }
    run.session.finish();
    printChanges(run.speaker.changes());
    return 0;
}
