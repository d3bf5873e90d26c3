/*
 * Checks how a tune string turns into the timed records that are queued for playing. A helper
 * reads a string to its end, asking the reader for one sound at a time and turning each into note
 * and gap records under the settings in force at that moment. The table tests compare those
 * records with fixed numbers, with a second spelling of the same tune, or with the settings left
 * behind. The last two tests cover faults: the error number, and that sounds ahead of a fault are
 * still handed out.
 */
#include "sound/TuneReader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string_view>
#include <vector>

#include "console/FatalError.h"
#include "shell/Tunes.h"
#include "sound/SoundRecords.h"
#include "sound/ToneGenerator.h"

namespace zarnobel {

// Stays outside the unnamed namespace because GoogleTest finds it through the namespace of
// ToneRecord; inside, failures would fall back to a less readable form.
static void PrintTo(const ToneRecord& record, std::ostream* out) {
    *out << (record.kind == ToneKind::note ? "note(" : "gap(") << record.ticks << ", "
         << record.divisor << ")";
}

namespace {

// The records that play queues for a string, in order, read with the given settings.
std::vector<ToneRecord> recordsOf(std::string_view tune, TuneSettings& settings) {
    // A fault thrown by the reader leaves this function and the records gathered so far are lost,
    // so a test of the sounds before a fault has to drive the reader itself.
    std::vector<ToneRecord> records;
    TuneReader reader(tune, settings);
    while (const auto sound = reader.next()) {
        // The reader changes these settings as it passes commands, so the conversion must follow
        // each next() at once: in "MLC" the legato is already set when C is converted.
        const SoundRecords parts = soundRecords(*sound, settings);
        // Only the first count entries belong to the sound, so the copy stops there and not at the
        // end of the array.
        records.insert(records.end(), parts.records.begin(), parts.records.begin() + parts.count);
    }
    return records;
}

// Starts from fresh settings, so no string inherits the tempo, octave or length of the one before.
std::vector<ToneRecord> recordsOf(std::string_view tune) {
    TuneSettings settings;
    return recordsOf(tune, settings);
}

ToneRecord note(std::uint16_t ticks, std::uint16_t divisor) {
    return {ToneKind::note, ticks, divisor};
}
// A rest is a record of the note kind with the silent divisor. It differs from a gap in kind
// alone, and the comparisons tell the two apart.
ToneRecord rest(std::uint16_t ticks) {
    return note(ticks, silenceDivisor);
}
ToneRecord gap(std::uint16_t ticks) {
    return {ToneKind::gap, ticks, silenceDivisor};
}

// Tones of one length: each a note record and its gap.
std::vector<ToneRecord> tones(std::initializer_list<std::uint16_t> divisors,
                              std::uint16_t toneTicks, std::uint16_t gapTicks) {
    std::vector<ToneRecord> records;
    for (const std::uint16_t divisor : divisors) {
        records.push_back(note(toneTicks, divisor));
        records.push_back(gap(gapTicks));
    }
    return records;
}

// Takes the first list by value, so it can be extended and returned without touching the caller's.
std::vector<ToneRecord> joined(std::vector<ToneRecord> first,
                               const std::vector<ToneRecord>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct RecordsCase {
    std::string_view tune;
    std::vector<ToneRecord> records;
};

TEST(TuneReaderTest, TheProgramsFourTunesGiveTheirTabledRecords) {
    const RecordsCase cases[] = {
        {introTune, joined(tones({4830, 4830, 4830}, 70, 9), tones({6087}, 285, 40))},
        {menuTune, tones({904, 760, 603, 1015, 854}, 46, 6)},
        {errorTune, tones({6087, 7231, 6087, 6818, 8116}, 46, 6)},
        {acceptTune, tones({2281, 2032, 1810, 1706, 1521, 1355, 1207, 1139}, 46, 6)},
    };
    for (const auto& [tune, records] : cases) {
        SCOPED_TRACE(tune);
        EXPECT_EQ(recordsOf(tune), records);
    }
}

// Pitch, duration, dots and articulation, each from the start settings (tempo 120, length 4,
// octave 4, normal).
TEST(TuneReaderTest, SoundsBecomeRecordsOfTheirPitchDurationAndArticulation) {
    // The figures fit units of 1.5 ticks, with each part rounded down on its own. "C4." is 300
    // units: seven eighths is 262 units or 393 ticks, one eighth is 37 units or 55 ticks, so the
    // sum of 448 falls short of the full 450. N counts semitones from 1, making N37 the C of
    // octave 3, and N0 rests for the default length while P uses its own number.
    const RecordsCase cases[] = {
        {"C", {note(262, 1139), gap(37)}},
        {"MLC", {note(300, 1139)}},
        {"MSC", {note(225, 1139), gap(75)}},
        {"C4.", {note(393, 1139), gap(55)}},
        {"C4..", {note(459, 1139), gap(64)}},
        {"O2A", {note(262, 2711), gap(37)}},
        {"O0C", {note(262, 18356), gap(37)}},
        {"O6B", {note(262, 150), gap(37)}},
        {"G#", {note(262, 718), gap(37)}},
        {"N37", {note(262, 2281), gap(37)}},
        {"N1", {note(262, 18356), gap(37)}},
        {"N84", {note(262, 150), gap(37)}},
        {"N0", {rest(300)}},
        {"L8N0.", {rest(225)}},
        {"P4", {rest(300)}},
        {"L1P8.", {rest(225)}},
        {"P0", {}},
        // The shortest tone: 5 units, whose eighth rounds down to no gap at all.
        {"T255L64C", {note(6, 1139)}},
        // Dots halve the added step until it reaches 0: 5 + 2 + 1.
        {"T255P64....", {rest(12)}},
        {"T32L1P1", {rest(4500)}},
    };
    for (const auto& [tune, records] : cases) {
        SCOPED_TRACE(tune);
        EXPECT_EQ(recordsOf(tune), records);
    }
}

// Each string on the left reads exactly as the one on the right.
TEST(TuneReaderTest, ReadingRulesGiveTheSameRecordsAsTheCanonicalSpelling) {
    // Both sides start from fresh settings. Octave steps stop at 0 and 6, so "O6>C" stays in
    // octave 6, and "P;C" equals "C" because a pause of 0 adds no record. Five digits are still a
    // number, as in "C00008"; the fault test has the six-digit ones.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"d - 1 6 .", "D-16."},
        {"\tg\t+\t8\t.\t.", "G#8.."},
        {"l1 6c", "L16C"},
        {"L 16 C", "L16C"},
        {"L+16C", "L16C"},
        {"L + 1 6C", "L16C"},
        {"m l c", "MLC"},
        {"Cb", "CB"},
        {"C0", "C"},
        {"C00008", "C8"},
        {"L00008C", "L8C"},
        {"A-", "G#"},
        {"G+", "G#"},
        {"O3>C", "O4C"},
        {"O0<C", "O0C"},
        {"O6>C", "O6C"},
        {"O6>>>>B", "O6B"},
        {"T32T255C", "T255C"},
        // The single ";" after a note letter, its sign or a number.
        {"C;D", "CD"},
        {"C#;D", "C#D"},
        {"C;#8", "C#8"},
        {"C8;.", "C8."},
        {"L8;C", "L8C"},
        {"N37;.", "N37."},
        // A command whose number is neither there nor missing takes 0.
        {"O;C", "O0C"},
        {"O<C", "O0C"},
        {"O+C", "O0C"},
        {"O-C", "O0C"},
        {"N;", "N0"},
        {"N+.", "N0."},
        {"P;C", "C"},
        {"P-C", "C"},
    };
    for (const auto& [written, canonical] : cases) {
        SCOPED_TRACE(written);
        // This shows only that the two spellings agree. The absolute numbers are pinned by the
        // test before it, so a mistake shared by both sides would pass here.
        EXPECT_EQ(recordsOf(written), recordsOf(canonical));
    }
}

TEST(TuneReaderTest, SettingCommandsChangeOnlyTheirSetting) {
    // Each expected value names one field and leaves the others at their start values, so the
    // comparison also catches a command that changes something else. "O2N37" shows that N leaves
    // the octave alone, and "C8" that a note's own length does not become the default.
    const std::pair<std::string_view, TuneSettings> cases[] = {
        {"", {}},
        {"o2", {.octave = 2}},
        {"O3<<", {.octave = 1}},
        {"O0<", {.octave = 0}},
        {"O6>", {.octave = 6}},
        {"O2N37", {.octave = 2}},
        {"T32", {.tempo = 32}},
        {"T255", {.tempo = 255}},
        {"L1", {.defaultLength = 1}},
        {"L64", {.defaultLength = 64}},
        {"MB", {.mode = PlayMode::background}},
        {"MBMF", {.mode = PlayMode::foreground}},
        {"MS", {.articulation = Articulation::staccato}},
        {"ML", {.articulation = Articulation::legato}},
        {"MLMN", {.articulation = Articulation::normal}},
        {"C8", {}},
        {"P8.", {}},
    };
    for (const auto& [tune, expected] : cases) {
        SCOPED_TRACE(tune);
        TuneSettings settings;
        // The records are dropped; the call is made for what reading to the end leaves in
        // settings.
        recordsOf(tune, settings);
        EXPECT_EQ(settings, expected);
    }
}

TEST(TuneReaderTest, EveryFaultRaisesIllegalFunctionCall) {
    const std::string_view faulty[] = {
        // No command where a command is expected.
        "X",
        "x",
        "=",
        "C=",
        "H",
        "1",
        ".",
        ",",
        "C,D",
        "#",
        ";",
        ";C",
        "C;;",
        "<;",
        "C8.;",
        "MF;",
        "C8+",
        "L4.",
        "O4.",
        "T120.",
        "P0.",
        "\x80",
        // Missing number.
        "O",
        "L",
        "T",
        "N",
        "P",
        "OC",
        "L C",
        "tc",
        "N\tD",
        // Out of range, negative, or six digits.
        "O7",
        "N85",
        "L0",
        "L65",
        "T31",
        "T256",
        "P65",
        "C65",
        "O-1",
        "L-4",
        "T-220",
        "T;",
        "L;",
        "L+C",
        "C000008",
        "L000016",
        // A sign that would leave the octave.
        "B#",
        "b+",
        "C-",
        "E#",
        "E+",
        "F-",
        // M without its letter.
        "M",
        "MX",
        "M;",
        "M1",
    };
    for (const std::string_view tune : faulty) {
        // Printed through GoogleTest so that tabs and the byte 0x80 appear escaped in the trace.
        SCOPED_TRACE(testing::PrintToString(tune));
        try {
            recordsOf(tune);
            // Reached only when nothing was thrown. It does not stop the test, so the remaining
            // strings are still tried.
            ADD_FAILURE() << "no fault raised";
        } catch (const FatalErrorRaised& error) {
            // EXPECT_THROW would check the type alone; catching the error lets the number be
            // checked too.
            EXPECT_EQ(error.errorNumber, 5);
        }
    }
}

TEST(TuneReaderTest, HandsOutEachSoundBeforeReadingOn) {
    TuneSettings settings;
    TuneReader reader("CD X", settings);
    // C and D must come out although X cannot be read; a reader that parsed the whole string first
    // would throw here.
    EXPECT_TRUE(reader.next().has_value());
    EXPECT_TRUE(reader.next().has_value());
    EXPECT_THROW(reader.next(), FatalErrorRaised);
}

}  // namespace
}  // namespace zarnobel
