#include "sound/ToneChangeQueue.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zarnobel {
namespace {

std::uint64_t drainCountingInOrder(ToneChangeQueue& queue, std::uint64_t firstTick) {
    std::uint64_t expected = firstTick;
    while (const auto change = queue.front()) {
        EXPECT_EQ(change->tick, expected);
        queue.pop();
        ++expected;
    }
    return expected - firstTick;
}

// Round and round the ring, first in first out.
TEST(ToneChangeQueue, KeepsOrderAcrossTheEndOfItsRing) {
    ToneChangeQueue queue;
    std::uint64_t tick = 0;
    for (int round = 0; round < 3; ++round) {
        const std::uint64_t first = tick;
        for (std::size_t i = 0; i < ToneChangeQueue::capacity * 2 / 3; ++i) {
            queue.push({.tick = tick++, .divisor = 904});
        }
        EXPECT_EQ(drainCountingInOrder(queue, first), tick - first);
    }
    EXPECT_EQ(queue.latestTick(), tick - 1);
}

// A full queue keeps its oldest changes and lets the newest replace the one before it, so the
// sound still ends in the state it was last told.
TEST(ToneChangeQueue, WhenFullTheNewestChangeReplacesTheLast) {
    ToneChangeQueue queue;
    EXPECT_EQ(queue.latestTick(), std::nullopt);
    for (std::uint64_t tick = 0; tick < ToneChangeQueue::capacity; ++tick) {
        queue.push({.tick = tick, .divisor = 904});
    }
    queue.push({.tick = 9000, .divisor = 603});
    queue.push({.tick = 9001, .divisor = 18});
    EXPECT_EQ(queue.latestTick(), 9001U);
    for (std::uint64_t tick = 0; tick + 1 < ToneChangeQueue::capacity; ++tick) {
        ASSERT_EQ(queue.front()->tick, tick);
        queue.pop();
    }
    const auto last = queue.front();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->tick, 9001U);
    EXPECT_EQ(last->divisor, 18);
    queue.pop();
    EXPECT_EQ(queue.front(), std::nullopt);
}

}  // namespace
}  // namespace zarnobel
