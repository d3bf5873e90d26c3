// What the recording of the program's tunes for the keys "x6" must hold: every tone and gap of
// introTune, menuTune and acceptTune for exactly its ticks, at its pitch, until the exit cuts
// acceptTune off. Shared by the terminal's and the window's sound tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundExpectation.h"
#include "WavAnalysis.h"

namespace zarnobel::wav {

struct Note {
    std::uint16_t divisor;
    int toneTicks;
    int gapTicks;
};

// The tunes as their records sound, in the order the program plays them for the keys "x6".
inline const std::vector<Note> introTune = {
    {4830, 70, 9}, {4830, 70, 9}, {4830, 70, 9}, {6087, 285, 40}};
inline const std::vector<Note> menuTune = {
    {904, 46, 6}, {760, 46, 6}, {603, 46, 6}, {1015, 46, 6}, {854, 46, 6}};
inline const std::vector<Note> acceptTune = {{2281, 46, 6}, {2032, 46, 6}, {1810, 46, 6},
                                             {1706, 46, 6}, {1521, 46, 6}, {1355, 46, 6},
                                             {1207, 46, 6}, {1139, 46, 6}};
// acceptTune's play returns in the last tick of its B: the exit can cut no earlier than that.
inline constexpr std::size_t acceptNotesBeforeTheCut = 7;

inline std::vector<ExpectedSound> soundsOf(const std::vector<std::vector<Note>>& tunes) {
    std::vector<ExpectedSound> sounds;
    for (const auto& tune : tunes) {
        for (const Note& note : tune) {
            sounds.push_back({note.divisor, note.toneTicks});
            sounds.push_back({silentDivisor, note.gapTicks});
        }
    }
    return sounds;
}

// Any key ends the title screen once introTune's play has returned, 6 chooses exit. menuTune
// follows introTune's last gap without a break, acceptTune follows menuTune's likewise, and the
// exit cuts acceptTune off somewhere after its B has begun its last tick. Where the program
// stays on after the cut (the window keeps its exit screen in view), silence follows the cut.
enum class AfterTheCut { nothing, silence };

inline void expectTunesForKeysX6(const std::string& wavPath,
                                 AfterTheCut afterTheCut = AfterTheCut::nothing) {
    const auto recording = readWav(wavPath);
    ASSERT_TRUE(recording.has_value()) << "no mono 16-bit WAV at " << wavPath;
    const std::int64_t rate = recording->sampleRate;
    const auto expected = soundsOf({introTune, menuTune, acceptTune});
    auto segments = wav::segments(*recording);

    if (afterTheCut == AfterTheCut::silence) {
        ASSERT_GE(segments.size(), 2U);
        EXPECT_FALSE(segments.back().tone) << "silence after the cut";
        segments.pop_back();
    }
    ASSERT_FALSE(segments.empty());
    EXPECT_FALSE(segments.front().tone) << "the recording begins before the first note";
    const std::size_t sounds = segments.size() - 1;
    const std::size_t soundsBeforeTheCut =
        2 * (introTune.size() + menuTune.size() + acceptNotesBeforeTheCut) - 1;
    ASSERT_GE(sounds, soundsBeforeTheCut) << "the recording ends too soon";
    ASSERT_LE(sounds, expected.size()) << "more sounds than the tunes hold";
    for (std::size_t i = 0; i < sounds; ++i) {
        const bool cut = i + 1 == sounds;
        EXPECT_EQ(mismatch(segments[i + 1], expected[i], rate, cut), "")
            << "sound " << i << (cut ? ", the last, cut off by the exit" : "");
    }
}

}  // namespace zarnobel::wav
