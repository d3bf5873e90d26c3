// Plays arbitrary tune strings, one per line of the input, on one player driven by a manual clock,
// and checks what the tone generator is told and what the player's counters say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ManualClock.h"
#include "console/FatalError.h"
#include "sound/TunePlayer.h"

namespace {

using namespace zarnobel;

// Longer inputs only repeat what shorter ones reach, and cost thousands of ticks a note.
constexpr std::size_t longestInput = 256;
constexpr std::uint16_t lowestDivisor = silenceDivisor;
constexpr std::uint16_t highestDivisor = 18356;  // C of octave 0

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Sounds nothing; checks that every change names a possible divisor and that ticks never go back.
class CheckingToneGenerator : public ToneGenerator {
  public:
    void startTone(std::uint16_t divisor, std::uint64_t tick) override {
        require(divisor >= lowestDivisor && divisor <= highestDivisor);
        advanceTo(tick);
    }
    void switchOff(std::uint64_t tick) override { advanceTo(tick); }

  private:
    void advanceTo(std::uint64_t tick) {
        require(tick >= lastTick_);
        lastTick_ = tick;
    }
    std::uint64_t lastTick_ = 0;
};

// Returns false when the string was faulty, which ends the program.
bool playChecked(TunePlayer& player, const ManualClock& clock, std::string_view tune) {
    try {
        player.play(tune);
    } catch (const FatalErrorRaised& error) {
        require(error.errorNumber == 5);
        return false;
    }
    if (player.settings().mode == PlayMode::foreground && clock.running()) {
        require(player.waitingNotes() <= 1 && player.ticksLeft() <= 1);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > longestInput) {
        return 0;
    }
    ManualClock clock;
    CheckingToneGenerator generator;
    TunePlayer player(clock, generator);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    bool faulty = false;
    while (!faulty && !input.empty()) {
        const std::size_t lineEnd = input.find('\n');
        faulty = !playChecked(player, clock, input.substr(0, lineEnd));
        input.remove_prefix(lineEnd == std::string_view::npos ? input.size() : lineEnd + 1);
    }
    if (!faulty) {
        clock.runUntilIdle();
        require(player.silent() && player.waitingNotes() == 0);
    }
    player.stop();
    require(player.silent());
    return 0;
}
