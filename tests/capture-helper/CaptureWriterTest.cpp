/*
 * Checks how long CaptureWriter says it may wait before levels fall due. Each case drives a writer
 * from a hand-moved clock, may hand it one block, lets time pass, may end a pass, and then
 * compares the answer with the expected wait. No case really sleeps, so the nanosecond edges are
 * exact.
 */
#include "CaptureWriter.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tvrn
{
namespace
{
constexpr std::int64_t ms = 1'000'000;

struct DueCase
{
    const char* label;
    int levelIntervalMs;
    bool takeBlock;
    std::int64_t elapsedNs;
    bool endPass;
    std::optional<std::int64_t> untilDueNs;
};

void PrintTo(const DueCase& c, std::ostream* os)
{
    *os << c.label;
}

class CaptureWriterLevelsDueTest : public ::testing::TestWithParam<DueCase>
{
};

// The writer sleeps until the time this answers when nothing else wakes it: none would leave levels that
// are due unsent, a time too late would send them late.
TEST_P(CaptureWriterLevelsDueTest, AnswersWhenTheWaitingFramesLevelsFallDue)
{
    const auto& c = GetParam();
    test::RecordingSink sink;
    const MessageOutput messages(sink);
    // The writer's clock lambda captures this by reference, so adding to it below moves the
    // writer's time.
    std::int64_t now = 7 * ms;
    CaptureWriter writer(
        {2, 1000.0, true, c.levelIntervalMs}, messages, [&] { return now; }, [] { return -1; }, -1);
    // Ten frames of two channels, matching the frame count in the block's header.
    const std::vector<float> samples(20, 0.25f);
    if (c.takeBlock)
        writer.take({0, 0, 10, HostTimeSource::callbackClock}, samples.data());
    now += c.elapsedNs;
    if (c.endPass)
        writer.endPass(false);
    EXPECT_EQ(writer.nsUntilLevelsDue(), c.untilDueNs);
}

// With a 50 ms interval, 20 ms elapsed leaves 30 ms, and 70 ms gives 0 rather than -20 ms. A pass
// ended at 50 ms sends the levels, so nothing waits any more; one ended a nanosecond earlier
// leaves them waiting. An interval of 5 is raised to 10, so 4 ms elapsed leaves 6 ms.
INSTANTIATE_TEST_SUITE_P(Cases, CaptureWriterLevelsDueTest,
                         ::testing::Values(DueCase{"NothingTaken", 50, false, 0, false, std::nullopt},
                                           DueCase{"NothingTakenLater", 50, false, 80 * ms, true,
                                                   std::nullopt},
                                           DueCase{"JustTaken", 50, true, 0, false, 50 * ms},
                                           DueCase{"PartWay", 50, true, 20 * ms, false, 30 * ms},
                                           DueCase{"OneNanosecondBefore", 50, true, 50 * ms - 1, true, 1},
                                           DueCase{"OverdueBeforeThePass", 50, true, 70 * ms, false, 0},
                                           DueCase{"SentInThePass", 50, true, 50 * ms, true, std::nullopt},
                                           DueCase{"BelowTenCountsAsTen", 5, true, 4 * ms, false, 6 * ms}),
                         [](const auto& c) { return std::string(c.param.label); });
} // namespace
} // namespace tvrn
