#include "writers/CueTrackReader.h"

#include "model/LegacySchema.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
// A cue shorter than REAPER's 1 ms item minimum keeps its stored length while the item holds that
// minimum (within half a millisecond); otherwise the item's length counts. Each limit on both sides.
TEST(CueTrackReaderTest, AStoredLengthUnderOneMillisecondCountsOnlyWhileTheItemHasTheMinimum)
{
    struct Case
    {
        const char* stored;
        double itemLength;
        double expected;
    };
    const Case cases[] = {
        {"0.0004", 0.001, 0.0004},  {"0", 0.001, 0.0},          {"-0.0001", 0.001, 0.001},
        {"0.0009", 0.0012, 0.0009}, {"0.001", 0.0012, 0.0012},  {"0.0004", 0.0014, 0.0004},
        {"0.0004", 0.0016, 0.0016}, {"0.0004", 0.0006, 0.0004}, {"0.0002", 0.0004, 0.0004},
        {"null", 0.001, 0.001},
    };
    for (const auto& c : cases)
    {
        const auto record = legacy::parseObject(std::string(R"({"duration": )") + c.stored + "}");
        ASSERT_TRUE(record);
        EXPECT_DOUBLE_EQ(CueTrackReader::recordedDuration(*record, c.itemLength), c.expected)
            << c.stored << " on an item of " << c.itemLength;
    }
}
} // namespace
} // namespace tvrn
