// What the Delete Timecodes dialog shows of a planned deletion, painted without a display: the texts
// of each timecode, the size the summary takes for 0, 1, 11 and 12 member tracks, and which rows
// carry a cue count.

#include "ui/tools/TimecodeDeletionSummary.h"

#include "support/GalleryImage.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::testing
{
namespace
{
using ui::TimecodeDeletionSummary;

// The GUID is the name in braces, so "Act 1" becomes "{Act 1}" and two timecodes of one name in a
// plan would share a GUID.
TimecodeDeletion timecode(const std::string& name, std::optional<double> number,
                          std::vector<TimecodeDeletion::Member> members = {})
{
    TimecodeDeletion deletion;
    deletion.guid = "{" + name + "}";
    deletion.name = name;
    deletion.number = number;
    deletion.members = std::move(members);
    return deletion;
}

// count members named "Track 1", "Track 2", ... holding cues each.
std::vector<TimecodeDeletion::Member> members(int count, int cues = 0)
{
    std::vector<TimecodeDeletion::Member> list;
    for (int i = 1; i <= count; ++i)
        list.push_back({"{T" + std::to_string(i) + "}", "Track " + std::to_string(i), cues});
    return list;
}

// The image has the summary's own size, so a pixel's coordinates are the component's local ones.
// The dialog colour goes in first because blank() takes that exact colour to mean that nothing was
// drawn.
juce::Image paintOnDialog(TimecodeDeletionSummary& summary)
{
    juce::Image image(juce::Image::ARGB, summary.getWidth(), summary.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(ui::theme::dialogBackground);
    summary.paintEntireComponent(g, false);
    return image;
}

// One pixel off the dialog colour is enough to fail, so the soft edge of a glyph counts as drawn.
// The right and bottom edges lie outside the area, which lets neighbouring cells touch without
// sharing pixels.
bool blank(const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y) != ui::theme::dialogBackground)
                return false;
    return true;
}

TEST(TimecodeDeletionSummaryTest, HeadlinesSublinesAndCueCountsSayWhatGoes)
{
    struct Case
    {
        TimecodeDeletion deletion;
        const char* headline;
        const char* subline;
    };
    // The cue total is summed over the members: three tracks with 2 cues each give "3 tracks, 6
    // cues". A total of 0 drops the cue part, a missing number drops the brackets, and an empty
    // name falls back to "Timecode".
    const std::vector<Case> cases{
        {timecode("Act 1", 1), "Act 1 (No. 1)", "No tracks inside"},
        {timecode("Act 2", 2.5, members(1, 1)), "Act 2 (No. 2.5)", "1 track, 1 cue"},
        {timecode("", 901, members(3, 2)), "Timecode (No. 901)", "3 tracks, 6 cues"},
        {timecode("Finale", std::nullopt, members(2)), "Finale", "2 tracks"},
        {timecode("", std::nullopt, {{"{A}", "", 0}, {"{B}", "", 1}}), "Timecode", "2 tracks, 1 cue"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.headline);
        EXPECT_EQ(TimecodeDeletionSummary::headline(c.deletion), c.headline);
        EXPECT_EQ(TimecodeDeletionSummary::subline(c.deletion), c.subline);
    }
    EXPECT_EQ(TimecodeDeletionSummary::cueCountText(1), "1 cue");
    EXPECT_EQ(TimecodeDeletionSummary::cueCountText(0), "0 cues");
    EXPECT_EQ(TimecodeDeletionSummary::cueCountText(12), "12 cues");
}

TEST(TimecodeDeletionSummaryTest, EachTimecodeTakesRoomForUpToElevenRowsAndTenRowsWithAMoreRowBeyond)
{
    // The height is read straight after construction, so the summary must size itself in its
    // constructor without a parent laying it out.
    const auto heightWith = [](std::vector<TimecodeDeletion> plan)
    { return TimecodeDeletionSummary(plan).getHeight(); };
    // Differences against a timecode without tracks leave the header's height out. A row takes 20
    // pixels and the block of rows another 8: 1 * 20 + 8 = 28 and 11 * 20 + 8 = 228. Twelve tracks
    // also fill eleven rows, ten named and one for the rest.
    const int none = heightWith({timecode("Act", 1)});
    EXPECT_EQ(heightWith({timecode("Act", 1, members(1))}) - none, 28);
    EXPECT_EQ(heightWith({timecode("Act", 1, members(11))}) - none, 228);
    EXPECT_EQ(heightWith({timecode("Act", 1, members(12))}) - none, 228) << "ten rows and a more row";
    EXPECT_EQ(heightWith({timecode("Act", 1, members(40))}) - none, 228);

    const int two = heightWith({timecode("Act", 1), timecode("Act", 2)});
    EXPECT_EQ(heightWith({timecode("Act", 1), timecode("Act", 2, members(12))}) - two, 228);
}

TEST(TimecodeDeletionSummaryTest, TheTextColumnGrowsWithItsLongestLineBetweenItsBounds)
{
    EXPECT_EQ(TimecodeDeletionSummary({}).textWidth(), 304);
    TimecodeDeletionSummary shortNames({timecode("A", 1, members(2))});
    EXPECT_EQ(shortNames.textWidth(), 304);
    // The 26 pixels are the strip left of the text column, where the warning mark is painted.
    EXPECT_EQ(shortNames.getWidth(), 304 + 26);

    TimecodeDeletionSummary longName({timecode("A", 1, {{"{L}", std::string(120, 'W'), 3}})});
    EXPECT_EQ(longName.textWidth(), 460);
    // This name has to measure between the two bounds in the font in use, so that neither limit
    // hides the growth.
    const std::string middle = "Front of house moving heads, stage left, upper truss";
    TimecodeDeletionSummary wider({timecode("A", 1, {{"{M}", middle, 3}})});
    EXPECT_GT(wider.textWidth(), 304);
    EXPECT_LT(wider.textWidth(), 460);
}

TEST(TimecodeDeletionSummaryTest, OnlyMembersWithCuesCarryACountAndLeftOutMembersAreCounted)
{
    auto list = members(12, 4);
    // Index 1 is "Track 2", the second row, which becomes the one named row without a count.
    list[1].cueCount = 0;
    TimecodeDeletionSummary summary({timecode("Act 1", 1, list)});
    const auto image = paintOnDialog(summary);
    writeGalleryImage(image, "delete-timecodes-twelve-tracks");

    const int tw = summary.textWidth();
    // Twelve tracks give eleven rows of 20, 220 pixels that end at the bottom edge: height - 280 +
    // 60 is height - 220.
    const int rowsTop = summary.getHeight() - 280 + 60;
    const auto countCell = [&](int row)
    { return juce::Rectangle<int>(26 + tw - 68, rowsTop + 20 * row, 68, 20); };
    const auto nameCell = [&](int row) { return juce::Rectangle<int>(26, rowsTop + 20 * row, tw - 68, 20); };
    EXPECT_FALSE(blank(image, countCell(0)));
    EXPECT_TRUE(blank(image, countCell(1))) << "a track without cues shows no count";
    EXPECT_FALSE(blank(image, nameCell(9)));
    EXPECT_FALSE(blank(image, nameCell(10))) << "the more row";
    EXPECT_TRUE(blank(image, countCell(10))) << "the more row has no count";
    // The comparison is exact, so the point must lie inside the mark and clear of the strokes of
    // its "!".
    EXPECT_EQ(image.getPixelAt(8, 15), ui::theme::error) << "the warning mark";
    bool exclamation = false;
    // The column is scanned for one clearly darker pixel, since the place and smoothing of the
    // glyph depend on the font. This relies on the dialog background being darker than the error
    // colour.
    for (int y = 5; y < 14; ++y)
        exclamation =
            exclamation || image.getPixelAt(8, y).getBrightness() < ui::theme::error.getBrightness() * 0.8f;
    EXPECT_TRUE(exclamation) << "the mark's \"!\" in the dialog's background colour";
}

TEST(TimecodeDeletionSummaryTest, PicturesOfOneAndTwoTimecodes)
{
    TimecodeDeletionSummary one({timecode("Act 1", 1, {{"{A}", "Front Wash", 12}, {"{B}", "", 0}})});
    writeGalleryImage(paintOnDialog(one), "delete-timecodes-one");
    TimecodeDeletionSummary two({timecode("", std::nullopt), timecode("Encore", 902, members(1, 1))});
    const auto image = paintOnDialog(two);
    writeGalleryImage(image, "delete-timecodes-two");
    // Both plans start with the same nameless timecode, and the second names differ only in text,
    // which must not change the height. What remains is the one row: 20 + 8 = 28.
    EXPECT_EQ(two.getHeight() -
                  TimecodeDeletionSummary({timecode("", std::nullopt), timecode("E", 2)}).getHeight(),
              28);
}
} // namespace
} // namespace tvrn::testing
