/*
 * Renders scripted tone changes to samples and checks where each change lands, at what pitch, and
 * what becomes of changes that arrive late. Changes go into a queue that the renderer reads while
 * it renders, so a test may push more between two calls. Ticks are turned into sample positions by
 * the same grid conversion throughout, which lets the boundaries be compared exactly rather than
 * within a tolerance.
 */
#include "sound/ToneRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "WavAnalysis.h"
#include "sound/TickGrid.h"
#include "sound/ToneGenerator.h"

namespace zarnobel {
namespace {

constexpr std::int64_t rate = 48'000;
constexpr std::int16_t amplitude = 1000;

std::int64_t sampleOf(std::uint64_t tick) {
    return tickSample(tick, rate);
}

// `until` is a position on the renderer's own sample count, not a length. The last block is cut to
// what remains, so rendering ends exactly there for any chunk above zero; a renderer already at or
// past it gives an empty recording.
wav::Recording render(ToneRenderer& renderer, std::int64_t until, std::size_t chunk) {
    wav::Recording recording{.sampleRate = rate, .samples = {}};
    std::vector<std::int16_t> block(chunk);
    while (renderer.position() < until) {
        block.resize(std::min(chunk, static_cast<std::size_t>(until - renderer.position())));
        renderer.render(block);
        recording.samples.insert(recording.samples.end(), block.begin(), block.end());
    }
    return recording;
}

class ToneRendererChunks : public testing::TestWithParam<std::size_t> {};

// However the output is cut into blocks, each change lands on the sample of its tick, counted on
// the same grid as the samples, and rendering may begin anywhere on it.
TEST_P(ToneRendererChunks, PlacesEachChangeOnTheSampleOfItsTick) {
    struct Change {
        std::uint64_t tick;
        std::uint16_t divisor;
    };
    const std::vector<Change> script = {
        {10, 904}, {56, silenceDivisor}, {62, 603}, {108, 1015}, {154, silenceDivisor}};
    ToneChangeQueue changes;
    for (const auto& change : script) {
        changes.push({.tick = change.tick, .divisor = change.divisor});
    }
    // Starting at tick 5, sample 412, shows that positions count from the grid's origin and not
    // from the first sample rendered.
    const std::int64_t first = sampleOf(5);
    ToneRenderer renderer(changes, rate, first, amplitude);
    const auto recording = render(renderer, sampleOf(160), GetParam());

    // Turns a tick into an index in the recording: tick 10 is sample 824, so index 412. The tick
    // must not be below 5, or the unsigned cast would wrap.
    const auto startOf = [&](std::uint64_t tick) {
        return static_cast<std::size_t>(sampleOf(tick) - first);
    };
    // 603 and 1015 follow each other without silence, so they read as one tone segment.
    const std::vector<wav::Segment> expected = {
        {.tone = false, .start = 0, .length = startOf(10), .frequency = 0},
        {.tone = true, .start = startOf(10), .length = startOf(56) - startOf(10), .frequency = 0},
        {.tone = false, .start = startOf(56), .length = startOf(62) - startOf(56), .frequency = 0},
        {.tone = true, .start = startOf(62), .length = startOf(154) - startOf(62), .frequency = 0},
        {.tone = false,
         .start = startOf(154),
         .length = startOf(160) - startOf(154),
         .frequency = 0},
    };
    const auto actual = wav::segments(recording);
    ASSERT_EQ(actual.size(), expected.size());
    // The expected frequencies are placeholders and are not compared, since one segment here holds
    // two pitches; these are measured one by one below.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].tone, expected[i].tone) << "segment " << i;
        EXPECT_EQ(actual[i].start, expected[i].start) << "segment " << i;
        EXPECT_EQ(actual[i].length, expected[i].length) << "segment " << i;
    }
    // Each stretch is measured from its own change to the next: 603 should give about 1978.7 Hz
    // and 1015 about 1175.5 Hz, within 0.2 percent.
    for (const auto& [from, to, divisor] : {std::tuple{62, 108, 603}, std::tuple{108, 154, 1015}}) {
        const double pitch = 1'193'180.0 / divisor;
        const double measured = wav::squareWaveFrequency(recording.samples, startOf(from),
                                                         startOf(to) - startOf(from), rate);
        EXPECT_NEAR(measured, pitch, pitch * 0.002) << "divisor " << divisor;
    }
    EXPECT_EQ(recording.samples[startOf(108)], amplitude) << "1015 starts on its high half";
    EXPECT_EQ(renderer.position(), sampleOf(160));
}

// With blocks of 1 every change falls on a block boundary. With 4096 the changes at ticks 56 and
// 62, only 494 samples apart, fall inside the same block.
INSTANTIATE_TEST_SUITE_P(BlockSizes, ToneRendererChunks, testing::Values(1, 37, 480, 4096));

struct LateChanges {
    const char* what;
    std::vector<ToneChange> changes;
    bool soundsAfterwards;
};

class ToneRendererLate : public testing::TestWithParam<LateChanges> {};

// Changes stamped with ticks already rendered take effect at the next sample, in order.
TEST_P(ToneRendererLate, TakeEffectAtOnce) {
    SCOPED_TRACE(GetParam().what);
    ToneChangeQueue changes;
    ToneRenderer renderer(changes, rate, 0, amplitude);
    // Moves the position to tick 20, past every stamp in the cases; these samples are not needed.
    render(renderer, sampleOf(20), 480);
    for (const auto& change : GetParam().changes) {
        changes.push(change);
    }
    const auto after = render(renderer, sampleOf(30), 480);
    // Checking from the very first sample shows that nothing waits for the next tick or block. In
    // the third case both changes carry stamp 19, so only their order in the queue decides that
    // silence wins.
    for (const std::int16_t sample : after.samples) {
        ASSERT_EQ(sample != 0, GetParam().soundsAfterwards);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToneRendererLate,
    testing::Values(
        LateChanges{"a late tone", {{12, 150}}, true},
        LateChanges{"a late tone and its late switch-off", {{12, 150}, {15, 18}}, false},
        LateChanges{
            "a late switch-off of a late tone stamped at once", {{19, 150}, {19, 18}}, false}));

TEST(ToneRenderer, LastChangeSampleIsTheLatestStampNotYetRendered) {
    ToneChangeQueue changes;
    ToneRenderer renderer(changes, rate, sampleOf(10), amplitude);
    // With nothing queued the answer is the renderer's own position, here its starting one.
    EXPECT_EQ(renderer.lastChangeSample(), sampleOf(10)) << "no change yet";
    changes.push({.tick = 40, .divisor = 904});
    changes.push({.tick = 50, .divisor = silenceDivisor});
    EXPECT_EQ(renderer.lastChangeSample(), sampleOf(50));
    render(renderer, sampleOf(60), 480);
    // Stamp 50 now lies behind the position, so the answer is the position again and never a
    // sample already rendered.
    EXPECT_EQ(renderer.lastChangeSample(), sampleOf(60)) << "all rendered";
}

}  // namespace
}  // namespace zarnobel
