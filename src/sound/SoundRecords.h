// Turns a tone or rest into its tone records: the pitch as a tone clock divisor, the duration
// from tempo, length and dots, and the split of a tone into sounding part and gap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sound/Sound.h"
#include "sound/ToneQueue.h"
#include "sound/TuneSettings.h"

namespace zarnobel {

// floor(1,193,180 / f) for the tone of that semitone and octave.
std::uint16_t toneDivisor(int octave, int semitone);

// The duration in units (1.5 ticks each) of a note of 1/length of a whole note, dots included.
int durationUnits(int tempo, int length, int dots);

// A tone gives its sounding part and, when there is one, its gap; a rest gives one record.
struct SoundRecords {
    std::array<ToneRecord, 2> records;
    std::size_t count;
};

SoundRecords soundRecords(const Sound& sound, const TuneSettings& settings);

}  // namespace zarnobel
