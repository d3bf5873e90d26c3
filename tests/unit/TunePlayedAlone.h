// A tune played on its own on the manual clock until it is over: the tones it gives, and the ticks
// it takes, as the reference for a clock that runs the same tune some other way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ManualClock.h"
#include "sound/TunePlayer.h"

namespace zarnobel {

struct TunePlayedAlone {
    std::vector<ToneEvent> tones;
    std::uint64_t ticks = 0;
};

inline TunePlayedAlone playAlone(std::string_view tune) {
    ManualClock clock;
    RecordingToneGenerator speaker;
    TunePlayer player(clock, speaker);
    player.play(tune);
    const std::uint64_t ticks = clock.runUntilIdle();
    return {speaker.events(), ticks};
}

// The first `count` tones (all of them by default), their ticks counted from the first one's.
inline std::vector<ToneEvent> fromFirstTone(std::vector<ToneEvent> tones,
                                            std::size_t count = SIZE_MAX) {
    tones.resize(std::min(count, tones.size()));
    const std::uint64_t first = tones.empty() ? 0 : tones.front().tick;
    for (ToneEvent& tone : tones) {
        tone.tick -= first;
    }
    return tones;
}

}  // namespace zarnobel
