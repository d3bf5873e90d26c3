// One tone or rest as read from a tune string: what decides its pitch and its length.
#pragma once

namespace zarnobel {

struct Sound {
    bool isRest = false;
    int octave = 0;    // tones: 0 to 6
    int semitone = 0;  // tones: 0 to 11 above C
    int length = 4;    // lasts 1/length of a whole note, 1 to 64
    int dots = 0;

    bool operator==(const Sound&) const = default;
};

}  // namespace zarnobel
