#include "sound/TuneReader.h"

#include <algorithm>
#include <array>

#include "console/FatalError.h"

namespace zarnobel {
namespace {

constexpr int endOfTune = -1;
constexpr int maximumDigits = 5;
constexpr int highestOctave = 6;
constexpr int longestNote = 64;
constexpr int highestNoteNumber = 84;
constexpr int lowestTempo = 32;
constexpr int highestTempo = 255;
constexpr int semitonesPerOctave = 12;

// The note letters A to G: the semitone above C, and whether a sharp or a flat of it lies within
// the same octave (there is no B sharp, C flat, E sharp or F flat).
struct NoteName {
    int semitone;
    bool hasSharp;
    bool hasFlat;
};

constexpr std::array<NoteName, 7> noteNames{{
    {9, true, true},    // A
    {11, false, true},  // B
    {0, true, false},   // C
    {2, true, true},    // D
    {4, false, true},   // E
    {5, true, false},   // F
    {7, true, true},    // G
}};

[[noreturn]] void fail() {
    fatalError(ErrorNumber::illegalFunctionCall);
}

bool isBlank(char character) {
    return character == ' ' || character == '\t';
}
bool isDigit(int character) {
    return character >= '0' && character <= '9';
}
bool isLetter(int character) {
    return character >= 'A' && character <= 'Z';
}
bool isNoteLetter(int character) {
    return character >= 'A' && character <= 'G';
}

int upperCase(char character) {
    const int code = static_cast<unsigned char>(character);
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

}  // namespace

std::optional<Sound> TuneReader::next() {
    for (int command = peek(); command != endOfTune; command = peek()) {
        ++position_;
        if (isNoteLetter(command)) {
            return readNote(command);
        }
        if (command == 'N') {
            return readNumberedNote();
        }
        if (command == 'P') {
            if (auto rest = readPause()) {
                return rest;
            }
            continue;
        }
        applySetting(command);
    }
    return std::nullopt;
}

void TuneReader::applySetting(int command) {
    switch (command) {
        case 'O':
            settings_.octave = readArgument(0, highestOctave);
            break;
        case '<':
            settings_.octave = std::max(settings_.octave - 1, 0);
            break;
        case '>':
            settings_.octave = std::min(settings_.octave + 1, highestOctave);
            break;
        case 'L':
            settings_.defaultLength = readArgument(1, longestNote);
            break;
        case 'T':
            settings_.tempo = readArgument(lowestTempo, highestTempo);
            break;
        case 'M':
            readMode();
            break;
        default:
            fail();
    }
}

// The next character that is not a blank, in upper case, left in place; endOfTune at the end.
int TuneReader::peek() {
    while (position_ < tune_.size() && isBlank(tune_[position_])) {
        ++position_;
    }
    return position_ < tune_.size() ? upperCase(tune_[position_]) : endOfTune;
}

void TuneReader::skipSemicolon() {
    if (peek() == ';') {
        ++position_;
    }
}

// Up to five digits, blanks among them skipped; 0 when there are none.
int TuneReader::readDigits() {
    int value = 0;
    for (int count = 0; isDigit(peek()); ++count) {
        if (count == maximumDigits) {
            fail();
        }
        value = value * 10 + (tune_[position_] - '0');
        ++position_;
    }
    return value;
}

// The number after N, O, P, T or L, with its optional sign. A letter or the end of the string in
// its place means the number is missing; anything else without digits counts as 0.
int TuneReader::readArgument(int lowest, int highest) {
    const int first = peek();
    if (first == endOfTune || isLetter(first)) {
        fail();
    }
    const bool negative = first == '-';
    if (first == '+' || first == '-') {
        ++position_;
    }
    const int magnitude = readDigits();
    skipSemicolon();
    const int value = negative ? -magnitude : magnitude;
    if (value < lowest || value > highest) {
        fail();
    }
    return value;
}

int TuneReader::readDots() {
    int dots = 0;
    while (peek() == '.') {
        ++dots;
        ++position_;
    }
    return dots;
}

// A note letter's sign, length and dots, in that order, each optional.
Sound TuneReader::readNote(int letter) {
    const NoteName& name = noteNames[static_cast<std::size_t>(letter - 'A')];
    Sound sound;
    sound.octave = settings_.octave;
    sound.semitone = name.semitone;
    sound.length = settings_.defaultLength;
    skipSemicolon();
    const int sign = peek();
    if (sign == '#' || sign == '+' || sign == '-') {
        const bool sharp = sign != '-';
        if (!(sharp ? name.hasSharp : name.hasFlat)) {
            fail();
        }
        sound.semitone += sharp ? 1 : -1;
        ++position_;
        skipSemicolon();
    }
    if (isDigit(peek())) {
        const int length = readDigits();
        skipSemicolon();
        if (length > longestNote) {
            fail();
        }
        if (length > 0) {
            sound.length = length;
        }
    }
    sound.dots = readDots();
    return sound;
}

// "N": a tone by number, 1 being C of octave 0, or with 0 a rest; either of defaultLength.
Sound TuneReader::readNumberedNote() {
    const int number = readArgument(0, highestNoteNumber);
    Sound sound;
    sound.isRest = number == 0;
    if (!sound.isRest) {
        sound.octave = (number - 1) / semitonesPerOctave;
        sound.semitone = (number - 1) % semitonesPerOctave;
    }
    sound.length = settings_.defaultLength;
    sound.dots = readDots();
    return sound;
}

// "P": a rest of its own length; with 0 nothing at all, not even its dots.
std::optional<Sound> TuneReader::readPause() {
    const int length = readArgument(0, longestNote);
    if (length == 0) {
        return std::nullopt;
    }
    Sound rest;
    rest.isRest = true;
    rest.length = length;
    rest.dots = readDots();
    return rest;
}

void TuneReader::readMode() {
    switch (peek()) {
        case 'F':
            settings_.mode = PlayMode::foreground;
            break;
        case 'B':
            settings_.mode = PlayMode::background;
            break;
        case 'N':
            settings_.articulation = Articulation::normal;
            break;
        case 'L':
            settings_.articulation = Articulation::legato;
            break;
        case 'S':
            settings_.articulation = Articulation::staccato;
            break;
        default:
            fail();
    }
    ++position_;
}

}  // namespace zarnobel
