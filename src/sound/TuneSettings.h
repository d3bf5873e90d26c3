// The tune player's settings: changed only by the commands of tune strings, and carried over from
// one string to the next for the whole run.
#pragma once

namespace zarnobel {

enum class Articulation { normal, legato, staccato };
enum class PlayMode { foreground, background };

struct TuneSettings {
    int tempo = 120;        // quarter notes per minute, 32 to 255
    int defaultLength = 4;  // a note lasts 1/defaultLength of a whole note, 1 to 64
    int octave = 4;         // 0 to 6
    Articulation articulation = Articulation::normal;
    PlayMode mode = PlayMode::foreground;

    bool operator==(const TuneSettings&) const = default;
};

}  // namespace zarnobel
