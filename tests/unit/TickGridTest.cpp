/*
 * Checks the conversions between nanoseconds since the epoch, ticks and output samples against
 * exact expected numbers. The rows of the table call the conversions themselves while it is built,
 * and one parameterized body compares the results, so functions with different signatures share a
 * single test. The loop at the end ties two conversions to each other instead: tickAtNanos must
 * invert tickStartNanos, from the epoch to beyond tick 10^11.
 */
#include "sound/TickGrid.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zarnobel {
namespace {

constexpr std::int64_t ticksPerCycle = 1'193'180;  // exactly 2048 s of ticks

// `value` already holds the result of a call, not its input. It is signed because samples before
// the epoch are negative, so rows about unsigned ticks cast their result.
struct Conversion {
    const char* what;
    std::int64_t value;
    std::int64_t expected;
};

class TickGridConversion : public testing::TestWithParam<Conversion> {};

// Google Test tells the rows apart by index, so the trace puts `what` into a failure's message.
TEST_P(TickGridConversion, GivesTheExactValue) {
    SCOPED_TRACE(GetParam().what);
    EXPECT_EQ(GetParam().value, GetParam().expected);
}

// Values worked out by hand from tick n = n * 2048 / 1193180 s, including counts far beyond what
// a plain product in 64 bits would survive.
INSTANTIATE_TEST_SUITE_P(
    Grid, TickGridConversion,
    testing::Values(
        Conversion{"tick 0 starts at the epoch", tickStartNanos(0), 0},
        Conversion{"tick 1 starts at its nanosecond, rounded up", tickStartNanos(1), 1'716'422},
        Conversion{"a whole cycle is 2048 s to the nanosecond", tickStartNanos(ticksPerCycle),
                   2'048'000'000'000},
        Conversion{"a hundred thousand cycles later still exact",
                   tickStartNanos(100'000 * ticksPerCycle), 204'800'000'000'000'000},
        Conversion{"tick 10^11 (five years)", tickStartNanos(100'000'000'000),
                   171'642'166'311'872'476},
        Conversion{"tick at its own start", static_cast<std::int64_t>(tickAtNanos(1'716'422)), 1},
        Conversion{"tick a nanosecond before", static_cast<std::int64_t>(tickAtNanos(1'716'421)),
                   0},
        Conversion{"tick before the epoch", static_cast<std::int64_t>(tickAtNanos(-5)), 0},
        Conversion{"tick after five years",
                   static_cast<std::int64_t>(tickAtNanos(171'642'166'311'872'476)),
                   100'000'000'000},
        Conversion{"nearest tick just under half a tick in (858210.8)",
                   static_cast<std::int64_t>(nearestTickAtNanos(858'210)), 0},
        Conversion{"nearest tick just over half a tick in",
                   static_cast<std::int64_t>(nearestTickAtNanos(858'211)), 1},
        Conversion{"nearest tick before the epoch",
                   static_cast<std::int64_t>(nearestTickAtNanos(-5)), 0},
        Conversion{"nearest tick 0.8 ms before tick 10^11",
                   static_cast<std::int64_t>(nearestTickAtNanos(171'642'166'311'072'476)),
                   100'000'000'000},
        Conversion{"sample of tick 1 at 48 kHz (82.39)", tickSample(1, 48'000), 82},
        Conversion{"sample of tick 46 at 48 kHz (3789.86)", tickSample(46, 48'000), 3790},
        Conversion{"sample of tick 79 at 48 kHz (6508.67)", tickSample(79, 48'000), 6509},
        Conversion{"sample of a whole cycle at 44.1 kHz", tickSample(ticksPerCycle, 44'100),
                   2048 * 44'100},
        Conversion{"sample of tick 10^11 at 48 kHz (8238823982969.88)",
                   tickSample(100'000'000'000, 48'000), 8'238'823'982'970},
        Conversion{"sample under way at the epoch", sampleAtNanos(0, 48'000), 0},
        Conversion{"sample under way just before a second", sampleAtNanos(999'999'999, 48'000),
                   47'999},
        Conversion{"sample a nanosecond before the epoch", sampleAtNanos(-1, 48'000), -1},
        Conversion{"sample a second before the epoch", sampleAtNanos(-1'000'000'000, 48'000),
                   -48'000},
        Conversion{"sample 1.5 s before the epoch", sampleAtNanos(-1'500'000'000, 48'000),
                   -72'000}));

// The clock sleeps until tickStartNanos(n) and then asks which tick it is: that must be n, for
// every n, or it would run a tick twice or skip one.
TEST(TickGrid, EveryTickStartReadsBackAsThatTick) {
    // The product n * 2,048,000,000,000 outgrows signed 64 bits near tick 4.5 million: the first
    // two ranges lie below that point, the last two beyond it.
    for (const std::uint64_t base : {0ULL, 1'000'000ULL, 5'000'000'000ULL, 99'999'999'000ULL}) {
        // Tick 0 is left out: a nanosecond before it still reads as tick 0, while the unsigned
        // tick - 1 would wrap round.
        for (std::uint64_t tick = base + 1; tick < base + 3000; ++tick) {
            // Tick 1 begins at 1,716,421.66 ns, given as 1,716,422; rounded down, its start would
            // still read as tick 0.
            const std::int64_t start = tickStartNanos(tick);
            ASSERT_EQ(tickAtNanos(start), tick);
            // A start must be the very first nanosecond of its tick, not just one inside it.
            ASSERT_EQ(tickAtNanos(start - 1), tick - 1);
        }
    }
}

}  // namespace
}  // namespace zarnobel
