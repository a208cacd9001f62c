#include "WakeSignal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tvrn
{
namespace
{
using std::chrono::milliseconds;

TEST(WakeSignalTest, ARaiseBeforeTheWaitIsKeptAndRaisesFoldIntoOne)
{
    WakeSignal signal;
    EXPECT_FALSE(signal.waitFor(milliseconds(1)));
    signal.raise();
    signal.raise();
    signal.raise();
    EXPECT_TRUE(signal.waitFor(milliseconds(0)));
    EXPECT_FALSE(signal.waitFor(milliseconds(1)));
    signal.raise();
    signal.wait();
    EXPECT_FALSE(signal.waitFor(milliseconds(0)));
}

// The waiter sees what the raiser stored before raising, however the two threads interleave, and no
// raise is lost: the waiter would otherwise wait for ever on the last value.
TEST(WakeSignalTest, EveryValueStoredBeforeARaiseIsSeenAfterAWait)
{
    constexpr int values = 20000;
    WakeSignal signal;
    std::atomic<int> latest{0};
    std::thread raiser(
        [&]
        {
            for (int i = 1; i <= values; ++i)
            {
                latest.store(i, std::memory_order_relaxed);
                signal.raise();
            }
        });
    int seen = 0;
    while (seen < values)
    {
        ASSERT_TRUE(signal.waitFor(std::chrono::seconds(20)));
        const auto now = latest.load(std::memory_order_relaxed);
        ASSERT_GE(now, seen);
        seen = now;
    }
    raiser.join();
    EXPECT_EQ(seen, values);
}
} // namespace
} // namespace tvrn
