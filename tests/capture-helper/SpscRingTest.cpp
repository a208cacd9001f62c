/*
 * Tests a fixed-capacity ring in which a producer fills pending slots and publishes them by count,
 * while a consumer reads waiting slots and releases them by count. The single-threaded tests
 * follow room and availability through those steps, across the end of the buffer and at capacity
 * zero. The last test runs both sides on their own threads and checks that the sequence arrives
 * complete and in order.
 */
#include "SpscRing.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tvrn
{
namespace
{
TEST(SpscRingTest, RoomCountsWhatTheConsumerHasNotReleased)
{
    SpscRing<int> ring(4);
    EXPECT_TRUE(ring.hasRoomFor(4));
    EXPECT_FALSE(ring.hasRoomFor(5));
    for (int i = 0; i < 3; ++i)
        ring.pending(static_cast<std::size_t>(i)) = i + 1;
    // Filled slots stay invisible to the consumer until publishWrite.
    EXPECT_EQ(ring.available(), 0u);
    ring.publishWrite(3);
    EXPECT_EQ(ring.available(), 3u);
    EXPECT_TRUE(ring.hasRoomFor(1));
    EXPECT_FALSE(ring.hasRoomFor(2));
    EXPECT_EQ(ring.waiting(0), 1);
    // Releasing two of three elements moves the value 3 to waiting(0) and leaves 4 - 1 = 3 slots
    // free.
    ring.publishRead(2);
    EXPECT_EQ(ring.waiting(0), 3);
    EXPECT_TRUE(ring.hasRoomFor(3));
}

TEST(SpscRingTest, ElementsWrapAroundTheBuffer)
{
    // With three slots, batches of two start at offsets 0, 2, 1, 0, 2, so some straddle the end.
    SpscRing<int> ring(3);
    for (int round = 0; round < 5; ++round)
    {
        ring.pending(0) = round * 10;
        ring.pending(1) = round * 10 + 1;
        ring.publishWrite(2);
        ASSERT_EQ(ring.available(), 2u);
        EXPECT_EQ(ring.waiting(0), round * 10);
        EXPECT_EQ(ring.waiting(1), round * 10 + 1);
        ring.publishRead(2);
    }
}

TEST(SpscRingTest, BlocksWrittenThroughTheCursorAndCopiedOutWrapAroundTheBuffer)
{
    // Blocks of three in five slots start at offsets 0, 3, 1, 4, 2, 0, 3; those at 3 and 4 are
    // split by the end.
    SpscRing<int> ring(5);
    std::vector<int> out(3);
    for (int round = 0; round < 7; ++round)
    {
        auto slots = ring.pendingCursor();
        for (int i = 0; i < 3; ++i)
            slots.put(round * 10 + i);
        ring.publishWrite(3);
        ASSERT_EQ(ring.available(), 3u);
        EXPECT_EQ(ring.waiting(2), round * 10 + 2);
        ring.copyWaiting(3, out.data());
        EXPECT_EQ(out, (std::vector<int>{round * 10, round * 10 + 1, round * 10 + 2})) << "round " << round;
        ring.publishRead(3);
    }
}

TEST(SpscRingTest, AZeroCapacityRingNeverHasRoom)
{
    SpscRing<float> ring(0);
    EXPECT_FALSE(ring.hasRoomFor(1));
    EXPECT_TRUE(ring.hasRoomFor(0));
    // No result is checked here: both calls just have to return, the copy even with a null
    // destination.
    ring.pendingCursor();
    ring.copyWaiting(0, nullptr);
}

TEST(SpscRingTest, OneProducerAndOneConsumerSeeEveryElementInOrder)
{
    constexpr std::uint64_t total = 200000;
    SpscRing<std::uint64_t> ring(64);
    std::thread producer(
        [&]
        {
            std::uint64_t next = 0;
            while (next < total)
            {
                std::size_t batch = 0;
                // Slots filled in this batch are not published yet, so the room check must count
                // them plus the next one.
                while (batch < 7 && next + batch < total && ring.hasRoomFor(batch + 1))
                {
                    ring.pending(batch) = next + batch;
                    ++batch;
                }
                ring.publishWrite(batch);
                next += batch;
                if (batch == 0)
                    std::this_thread::yield();
            }
        });
    std::uint64_t expected = 0;
    std::uint64_t mismatches = 0;
    while (expected < total)
    {
        // The producer may publish more meanwhile; reading and releasing just this count leaves
        // the newcomers for the next pass.
        const auto count = ring.available();
        for (std::size_t i = 0; i < count; ++i)
            mismatches += ring.waiting(i) != expected + i ? 1 : 0;
        ring.publishRead(count);
        expected += count;
        if (count == 0)
            std::this_thread::yield();
    }
    producer.join();
    EXPECT_EQ(mismatches, 0u);
}
} // namespace
} // namespace tvrn
