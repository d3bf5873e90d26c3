/*
 * Exercises the tone record queue at its limit of 38, in its order over several refills and after
 * clearing, with numbered records so that a lost, repeated or swapped one fails an equality check.
 */
#include "sound/ToneQueue.h"

#include <gtest/gtest.h>

namespace zarnobel {
namespace {

ToneRecord numbered(std::size_t number) {
    return {ToneKind::note, static_cast<std::uint16_t>(number + 1), 18};
}

TEST(ToneQueueTest, HoldsExactly38Records) {
    ToneQueue queue;
    for (std::size_t number = 0; number < 38; ++number) {
        EXPECT_FALSE(queue.full()) << number;
        queue.push(numbered(number));
    }
    EXPECT_TRUE(queue.full());
    EXPECT_EQ(queue.size(), 38u);
}

TEST(ToneQueueTest, KeepsFirstInFirstOutAcrossTheWrapOfTheRing) {
    ToneQueue queue;
    std::size_t pushed = 0;
    std::size_t popped = 0;
    // The first round pushes 38 records and the other four 15 each, 98 in all, which is more than
    // twice the capacity.
    for (int round = 0; round < 5; ++round) {
        while (!queue.full()) {
            queue.push(numbered(pushed++));
        }
        for (int taken = 0; taken < 15; ++taken) {
            ASSERT_EQ(queue.pop(), numbered(popped++));
        }
    }
    while (!queue.empty()) {
        ASSERT_EQ(queue.pop(), numbered(popped++));
    }
    EXPECT_EQ(popped, pushed);
}

TEST(ToneQueueTest, ClearDropsEveryRecord) {
    ToneQueue queue;
    queue.push(numbered(0));
    queue.push(numbered(1));
    queue.clear();
    EXPECT_TRUE(queue.empty());
    // Record 7 must come out first, so neither earlier record may survive the clear.
    queue.push(numbered(7));
    EXPECT_EQ(queue.pop(), numbered(7));
}

}  // namespace
}  // namespace zarnobel
