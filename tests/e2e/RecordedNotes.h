// Finds the notes in a recording of what a listener hears: each note by its envelope (a run of
// samples above a threshold, closed by a silence), its pitch by the sign changes of its wave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zarnobel::e2e {

struct RecordedNote {
    double startMillis = 0;
    double lengthMillis = 0;
    double pitchHertz = 0;
};

namespace recorded_notes_detail {

// Well below the program's square wave and well above a resampler's ripple.
inline constexpr int soundingLevel = 1000;
// A quieter stretch at least this long ends a note; a square wave has none inside a note.
inline constexpr double silenceMillis = 1.0;

inline double pitchOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to,
                      int sampleRate) {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t changes = 0;
    for (std::size_t at = from + 1; at < to; ++at) {
        if ((samples[at] < 0) != (samples[at - 1] < 0)) {
            first = changes == 0 ? at : first;
            last = at;
            ++changes;
        }
    }
    if (changes < 3) {
        return 0;
    }
    return static_cast<double>(changes - 1) / 2 * sampleRate / static_cast<double>(last - first);
}

}  // namespace recorded_notes_detail

// The notes from sample `from` on, each closed by a silence; a note still sounding at the end of
// the recording is not one yet.
inline std::vector<RecordedNote> notesIn(const std::vector<std::int16_t>& samples, int sampleRate,
                                         std::size_t from = 0) {
    using namespace recorded_notes_detail;
    const auto silence = static_cast<std::size_t>(silenceMillis * sampleRate / 1000);
    std::vector<RecordedNote> notes;
    std::size_t at = from;
    while (at < samples.size()) {
        while (at < samples.size() && std::abs(samples[at]) < soundingLevel) {
            ++at;
        }
        const std::size_t start = at;
        std::size_t lastLoud = at;
        while (at < samples.size() && at - lastLoud < silence) {
            if (std::abs(samples[at]) >= soundingLevel) {
                lastLoud = at;
            }
            ++at;
        }
        if (start >= samples.size() || at - lastLoud < silence) {
            break;  // nothing more, or a note still sounding
        }
        const std::size_t end = lastLoud + 1;
        const double perMilli = sampleRate / 1000.0;
        notes.push_back({.startMillis = static_cast<double>(start - from) / perMilli,
                         .lengthMillis = static_cast<double>(end - start) / perMilli,
                         .pitchHertz = pitchOf(samples, start, end, sampleRate)});
    }
    return notes;
}

}  // namespace zarnobel::e2e
