#include "sound/SquareWave.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zarnobel {
namespace {

constexpr std::uint32_t toneClockHz = 1'193'180;  // the tone generator's input clock

constexpr std::int16_t amplitude = 1000;

// The lengths of the wave's halves, high and low alternately, over `samples` samples.
std::vector<std::int64_t> halfLengths(SquareWave& wave, std::int64_t samples) {
    std::vector<std::int64_t> halves;
    std::int16_t previous = 0;
    for (std::int64_t i = 0; i < samples; ++i) {
        const std::int16_t sample = wave.next();
        if (sample != previous) {
            halves.push_back(0);
            previous = sample;
        }
        ++halves.back();
    }
    halves.pop_back();  // the last half may be cut off
    return halves;
}

struct Pitch {
    std::int64_t sampleRate;
    std::uint16_t divisor;
};

class SquareWavePitch : public testing::TestWithParam<Pitch> {};

// Every half is the ideal half period rounded one way or the other, so the wave has equal halves
// and, over ten seconds, exactly the cycles that 1193180 / divisor Hz makes: no error builds up.
TEST_P(SquareWavePitch, HalvesAreEqualAndThePeriodExact) {
    const auto [rate, divisor] = GetParam();
    SquareWave wave(rate, amplitude);
    wave.setDivisor(divisor);
    const std::int64_t seconds = 10;
    const auto halves = halfLengths(wave, seconds * rate);
    const double idealHalf = static_cast<double>(rate) * divisor / (2 * toneClockHz);
    for (const std::int64_t half : halves) {
        ASSERT_LE(std::abs(static_cast<double>(half) - idealHalf), 1.0) << "half of " << half;
    }
    const double cycles = static_cast<double>(toneClockHz) * seconds / divisor;
    EXPECT_NEAR(static_cast<double>(halves.size() + 1) / 2, cycles, 1.0);
}

INSTANTIATE_TEST_SUITE_P(TunePitches, SquareWavePitch,
                         testing::Values(Pitch{48'000, 150}, Pitch{48'000, 603},
                                         Pitch{48'000, 4830}, Pitch{48'000, 65'535},
                                         Pitch{44'100, 904}, Pitch{44'100, 6087}));

TEST(SquareWave, StartsEveryToneOnItsHighHalf) {
    SquareWave wave(48'000, amplitude);
    for (const std::uint16_t divisor : std::array<std::uint16_t, 3>{904, 760, 904}) {
        wave.setDivisor(divisor);
        EXPECT_EQ(wave.next(), amplitude) << divisor;
        while (wave.next() > 0) {  // on into the low half, where the next tone cuts in
        }
    }
}

TEST(SquareWave, SilenceDivisorAndBelowGiveZeroSamples) {
    SquareWave wave(48'000, amplitude);
    EXPECT_TRUE(wave.silent()) << "silent before the first tone";
    for (const std::uint16_t divisor : std::array<std::uint16_t, 3>{18, 1, 0}) {
        wave.setDivisor(904);
        wave.setDivisor(divisor);
        EXPECT_TRUE(wave.silent()) << divisor;
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(wave.next(), 0) << divisor;
        }
    }
}

}  // namespace
}  // namespace zarnobel
