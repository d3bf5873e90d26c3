#include "sound/SoundRecords.h"

#include "sound/ToneClock.h"
#include "sound/ToneGenerator.h"

namespace zarnobel {
namespace {

constexpr int topOctave = 6;
constexpr std::array<int, 12> topOctaveHz{4186, 4435, 4699, 4978, 5274, 5588,
                                          5920, 6272, 6645, 7040, 7459, 7902};
// A whole note at tempo 1 lasts this many units.
constexpr int wholeNoteUnits = 96'000;

// The sounding share of a tone for each articulation; the rest of it is the gap.
struct Split {
    int numerator;
    int denominator;
};
// In the order of Articulation.
constexpr std::array<Split, 3> splits{{
    {7, 8},  // normal
    {1, 1},  // legato
    {3, 4},  // staccato
}};

// The nearest whole number to the octave-6 frequency halved once for each octave below, halves
// rounded upward.
int toneFrequency(int octave, int semitone) {
    const int hz = topOctaveHz[static_cast<std::size_t>(semitone)];
    const int halvings = topOctave - octave;
    return halvings == 0 ? hz : (hz + (1 << (halvings - 1))) >> halvings;
}

// A part of u units lasts u + floor(u / 2) ticks.
std::uint16_t unitsToTicks(int units) {
    return static_cast<std::uint16_t>(units + units / 2);
}

}  // namespace

std::uint16_t toneDivisor(int octave, int semitone) {
    return static_cast<std::uint16_t>(toneClockHz / toneFrequency(octave, semitone));
}

int durationUnits(int tempo, int length, int dots) {
    int units = wholeNoteUnits / (tempo * length);
    for (int step = units; dots > 0 && step > 1; --dots) {
        step /= 2;
        units += step;
    }
    return units;
}

SoundRecords soundRecords(const Sound& sound, const TuneSettings& settings) {
    const int units = durationUnits(settings.tempo, sound.length, sound.dots);
    if (sound.isRest) {
        return {{{{ToneKind::note, unitsToTicks(units), silenceDivisor}}}, 1};
    }
    const Split split = splits[static_cast<std::size_t>(settings.articulation)];
    const int sounding = units * split.numerator / split.denominator;
    const int silent = units * (split.denominator - split.numerator) / split.denominator;
    SoundRecords result{
        {{{ToneKind::note, unitsToTicks(sounding), toneDivisor(sound.octave, sound.semitone)}}}, 1};
    if (silent > 0) {
        result.records[result.count++] = {ToneKind::gap, unitsToTicks(silent), silenceDivisor};
    }
    return result;
}

}  // namespace zarnobel
