/*
 * Checks the conversions behind a clock display: seconds and a frame rate become clock text or an
 * Art-Net timecode, an LTC reading becomes text, a frame rate becomes a label and a tick interval,
 * and a time finds its region. Most tests walk a table, and the time tables stream their inputs
 * into the failure message so that a failing row can be told apart. Clock text and Art-Net must
 * agree on the frame number. They differ in the hours, which Art-Net wraps at 24 while the text
 * runs on to 25, and in an unusable time, which gives dashes in one and nullopt in the other.
 */
#include "ui/ClockTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace tvrn::ui::clock
{
namespace
{
TEST(ClockTimeTest, TheClockCountsFramesAtEachViewFrameRate)
{
    struct Case
    {
        double seconds;
        double fps;
        const char* text;
    };
    // Frames are cut off, not rounded: 0.999 s at 25 is 24.975 frames and shows 24, and 0.5 s at
    // 29.97 is 14.985 and shows 14. 1.0 / 24 * 23 is inexact in binary, so it guards against a
    // whole frame slipping to the one before. Negative zero counts as zero, not as a negative
    // time.
    const Case cases[] = {
        {0.0, 25, "00:00:00:00"},
        {-0.0, 25, "00:00:00:00"},
        {1.2, 25, "00:00:01:05"},
        {0.999, 25, "00:00:00:24"},
        {1.0 / 24 * 23, 24, "00:00:00:23"},
        {1.0, 24, "00:00:01:00"},
        {0.99, 30, "00:00:00:29"},
        {3723.5, 30, "01:02:03:15"},
        // 29.97 counts frames 0 to 29 within each second, as LTC and Art-Net do.
        {1.0, 29.97, "00:00:01:00"},
        {0.99, 29.97, "00:00:00:29"},
        {0.5, 29.97, "00:00:00:14"},
        {59.999999, 29.97, "00:00:59:29"},
        {90000.0, 25, "25:00:00:00"},
        // A rate that is not above 0 counts as 25; one below a frame per second shows nothing.
        {1.2, 0, "00:00:01:05"},
        {1.2, -3, "00:00:01:05"},
        {1.2, 0.5, "--:--:--:--"},
        {-0.001, 25, "--:--:--:--"},
        {std::numeric_limits<double>::quiet_NaN(), 25, "--:--:--:--"},
        {std::numeric_limits<double>::infinity(), 25, "--:--:--:--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatClock(c.seconds, c.fps), c.text) << c.seconds << " s at " << c.fps;
}

TEST(ClockTimeTest, ArtNetWrapsHoursAndCountsFramesAsTheClockDoes)
{
    struct Case
    {
        double seconds;
        double fps;
        std::optional<ArtNetTimecode> time;
    };
    const Case cases[] = {
        {90000.0, 25, ArtNetTimecode{1, 0, 0, 0}},
        {3723.5, 30, ArtNetTimecode{1, 2, 3, 15}},
        {0.99, 29.97, ArtNetTimecode{0, 0, 0, 29}},
        {1.2, 25, ArtNetTimecode{0, 0, 1, 5}},
        {-0.5, 25, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(artNetTime(c.seconds, c.fps), c.time) << c.seconds << " s at " << c.fps;
}

TEST(ClockTimeTest, LtcReadingsShowDropFrameWithASemicolon)
{
    EXPECT_EQ(formatLtc({1, 2, 3, 4, true, "LTC"}), "01:02:03;04");
    EXPECT_EQ(formatLtc({23, 59, 59, 24, false, "LTC"}), "23:59:59:24");
}

TEST(ClockTimeTest, FrameRateTextsAndTickIntervals)
{
    const char* texts[] = {"24 fps", "25 fps", "29.97 fps", "30 fps"};
    // 1000 / rate rounded to whole milliseconds: 41.67 gives 42 and 33.37 gives 33. Both arrays
    // run parallel to frameRates, so a rate added there needs an entry in each, or the loop reads
    // past their ends.
    const int intervals[] = {42, 40, 33, 33};
    for (std::size_t i = 0; i < frameRates.size(); ++i)
    {
        EXPECT_EQ(frameRateText(frameRates[i]), texts[i]);
        EXPECT_EQ(tickInterval(frameRates[i]), intervals[i]);
    }
    EXPECT_EQ(frameRateText(23.976), "23.976 fps");
    EXPECT_EQ(frameRateText(12.5), "12.5 fps");
    // Clamped to 8..100 ms, on both sides of each limit.
    EXPECT_EQ(tickInterval(125.0), 8);
    EXPECT_EQ(tickInterval(200.0), 8);
    EXPECT_EQ(tickInterval(111.0), 9);
    EXPECT_EQ(tickInterval(10.0), 100);
    // No interval can be divided out of a rate of 0, so the longest one is expected.
    EXPECT_EQ(tickInterval(0.0), 100);
    EXPECT_EQ(tickInterval(10.5), 95);
}

TEST(ClockTimeTest, TheRegionAtATimeIsTheLastOneHoldingIt)
{
    // Inner lies within Intro, and a region holds its start but not its end: 5 is already Inner, 8
    // is Intro again and 10 is in no region.
    const std::vector<RegionInfo> regions{{"Intro", 0, 10, 1}, {"Inner", 5, 8, 2}};
    struct Case
    {
        double time;
        const char* name;
    };
    const Case cases[] = {{0, "Intro"}, {4.99, "Intro"}, {5, "Inner"},
                          {8, "Intro"}, {10, nullptr},   {-1, nullptr}};
    for (const auto& c : cases)
    {
        const auto found = regionAt(regions, c.time);
        EXPECT_EQ(found ? found->name : std::string("none"), c.name ? c.name : "none") << c.time;
    }
}
} // namespace
} // namespace tvrn::ui::clock
