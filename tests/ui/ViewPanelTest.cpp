/*
 * Operates a ViewPanel through its combo boxes and setters and checks its texts, choices, layout
 * and callbacks. The fixture turns each callback into a line in a shared list, so a test can tell
 * which ones ran, in what order and with what value. Setters must leave that list empty; choices
 * made as a user would must add to it. The clock tests feed a position, a region and a timecode
 * into one panel and read back the text it shows.
 */
#include "ui/ViewPanel.h"

#include "support/GalleryImage.h"
#include "ui/PluginLookAndFeel.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvrn::ui
{
namespace
{
struct ViewPanelTest : ::testing::Test
{
    ViewPanel view;
    std::vector<std::string> calls;

    ViewPanelTest()
    {
        // The bounds expected in the layout test follow from this width of 300.
        view.setSize(300, 260);
        view.onFilterChanged = [this](ViewPanel::Filter f)
        { calls.push_back("filter " + std::to_string(f)); };
        view.onClockSourceChanged = [this](ViewPanel::ClockSource s)
        { calls.push_back("clock " + std::to_string(s)); };
        view.onFrameRateChanged = [this](double fps)
        { calls.push_back("fps " + juce::String(fps).toStdString()); };
        view.onTimecodeFilterChanged = [this](const std::string& guid)
        { calls.push_back("timecode " + guid); };
        view.onLtcTrackChanged = [this](const std::string& guid) { calls.push_back("ltc " + guid); };
    }

    // Notifies synchronously, so the panel's callback has run by the time this returns and no
    // message loop is needed.
    static void choose(juce::ComboBox& box, int id) { box.setSelectedId(id, juce::sendNotificationSync); }
};

TEST_F(ViewPanelTest, StartsWithAllCueListsProjectTimeAt25Fps)
{
    EXPECT_EQ(view.filter(), ViewPanel::All);
    EXPECT_EQ(view.clockSource(), ViewPanel::ProjectTime);
    EXPECT_EQ(view.selectedFrameRate(), 25.0);
    // The rates are listed as 24, 25, 29.97 and 30, so 25 fps has index 1.
    EXPECT_EQ(view.frameRateIndex(), 1);
    EXPECT_EQ(view.clockText(), "--:--:--:--");
    EXPECT_EQ(view.regionText(), "No Region at Cursor Position");
    EXPECT_FALSE(view.showsTimecodeChoice());
    EXPECT_FALSE(view.showsLtcCaption());
    auto& clockBox = view.clockChoice();
    // The ids do not follow the order of the list: Project Time comes first but has id 2, and
    // Region Time has id 1. Code that picks a clock source must go by the id and not by the
    // position.
    ASSERT_EQ(clockBox.getNumItems(), 3);
    // Listed Project Time, Region Time, Timecode.
    EXPECT_EQ(clockBox.getItemId(0), 2);
    EXPECT_EQ(clockBox.getItemText(0), "Project Time");
    EXPECT_EQ(clockBox.getItemId(1), 1);
    EXPECT_EQ(clockBox.getItemText(2), "Timecode");
    auto& rates = view.frameRateChoice();
    ASSERT_EQ(rates.getNumItems(), 4);
    EXPECT_EQ(rates.getItemText(2), "29.97 fps");
}

TEST_F(ViewPanelTest, SettersRunNoCallbackAndUserChoicesRunTheirs)
{
    view.setFilter(ViewPanel::ForTimecode);
    view.setClockSource(ViewPanel::Ltc);
    // An index outside the four rates is moved to the nearest end: 9 becomes 3, which is 30 fps,
    // and -4 becomes 0, which is 24 fps.
    view.setFrameRateIndex(9);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(view.showsTimecodeChoice());
    EXPECT_TRUE(view.showsLtcCaption());
    EXPECT_EQ(view.frameRateIndex(), 3);
    EXPECT_EQ(view.selectedFrameRate(), 30.0);
    view.setFrameRateIndex(-4);
    EXPECT_EQ(view.selectedFrameRate(), 24.0);

    // The id is one more than the value the callback receives, since a combo box keeps id 0 for no
    // selection. Id 2 therefore arrives as "filter 1", and id 1 of the clock box as "clock 0".
    choose(view.filterChoice(), 2);
    EXPECT_FALSE(view.showsTimecodeChoice());
    choose(view.clockChoice(), 1);
    EXPECT_FALSE(view.showsLtcCaption());
    choose(view.frameRateChoice(), 3);
    view.setTimecodes({Timecode{"{TC-A}", 2.0, "Act 1", 25.0, {}, {}, "{F}"}});
    // Id 1 is the "No Timecode" entry and the listed timecodes start at id 2. Going back to id 1
    // reports an empty guid, seen below as "timecode " with nothing after it.
    choose(view.timecodeChoice(), 2);
    choose(view.timecodeChoice(), 1);
    view.setLtcReaderTracks({{"{LTC}", "1: Timecode In"}}, "");
    choose(view.ltcTrackChoice(), 2);
    // One entry for each choice, in the order they were made. The setters called in between add
    // nothing.
    const std::vector<std::string> expected{"filter 1",        "clock 0",   "fps 29.97",
                                            "timecode {TC-A}", "timecode ", "ltc {LTC}"};
    EXPECT_EQ(calls, expected);
}

TEST_F(ViewPanelTest, TimecodeChoicesKeepTheChosenTimecodeWhileItIsListed)
{
    const Timecode first{"{A}", 1.0, "Act 1", 25.0, {}, {}, "{FA}"};
    const Timecode second{"{B}", std::nullopt, "Encore", 30.0, {}, {}, "{FB}"};
    view.setTimecodes({first, second});
    auto& box = view.timecodeChoice();
    ASSERT_EQ(box.getNumItems(), 3);
    EXPECT_EQ(box.getItemText(0), "No Timecode");
    EXPECT_EQ(box.getItemText(1), "1 - Act 1");
    // A timecode without a number shows a dash in its place, and the usual separator follows it,
    // hence the two dashes.
    EXPECT_EQ(box.getItemText(2), "- - Encore");
    // Picks the second timecode without running the callback, so the list of calls can still be
    // expected empty at the end.
    box.setSelectedId(3, juce::dontSendNotification);
    EXPECT_EQ(view.filterTimecodeGuid(), "{B}");

    // The selection follows the guid and not the position: {B} moves from id 3 to id 2 and stays
    // chosen.
    view.setTimecodes({second, first});
    EXPECT_EQ(view.filterTimecodeGuid(), "{B}");
    EXPECT_EQ(box.getSelectedId(), 2);
    // The chosen timecode is no longer listed, so the panel falls back to "No Timecode", again
    // without a callback.
    view.setTimecodes({first});
    EXPECT_EQ(view.filterTimecodeGuid(), "");
    EXPECT_EQ(box.getSelectedId(), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ViewPanelTest, LtcTrackChoicesSelectTheStoredTrack)
{
    // The first id belongs to the entry for no track, so {Y}, second in the list, gets id 3.
    view.setLtcReaderTracks({{"{X}", "1: In"}, {"{Y}", "2: Spare"}}, "{Y}");
    EXPECT_EQ(view.ltcTrackChoice().getSelectedId(), 3);
    EXPECT_EQ(view.ltcTrackChoice().getItemText(0), "No LTC Reader track");
    // The stored guid matches no track now, so the entry for no track is selected instead of the
    // nearest remaining one.
    view.setLtcReaderTracks({{"{X}", "1: In"}}, "{Y}");
    EXPECT_EQ(view.ltcTrackChoice().getSelectedId(), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ViewPanelTest, TheClockShowsTheTimeOfItsSource)
{
    // Starts at 10 s, which is what region time subtracts: a position of 12.5 s is 2.5 s into the
    // region.
    const RegionInfo verse{"Verse", 10.0, 20.0, 1};
    struct Case
    {
        ViewPanel::ClockSource source;
        double position;
        std::optional<RegionInfo> region;
        std::optional<LtcTimecode> ltc;
        const char* clock;
        const char* regionCaption;
        const char* ltcCaption;
    };
    // At 25 fps the half second of 12.5 is 12.5 frames, cut to 12, hence 00:00:12:12, and
    // 00:00:02:12 inside the region. Dashes stand for a source without a time: no region at the
    // cursor, or no timecode received. The true flag in the timecode gives the semicolon before
    // its frames.
    const Case cases[] = {
        {ViewPanel::ProjectTime, 12.5, verse, std::nullopt, "00:00:12:12", "Verse", ""},
        {ViewPanel::RegionTime, 12.5, verse, std::nullopt, "00:00:02:12", "Verse", ""},
        {ViewPanel::RegionTime, 25.0, std::nullopt, std::nullopt, "--:--:--:--",
         "No Region at Cursor Position", ""},
        {ViewPanel::Ltc, 12.5, verse, LtcTimecode{1, 2, 3, 4, true, "Timecode In"}, "01:02:03;04", "Verse",
         "LTC Track: Timecode In"},
        {ViewPanel::Ltc, 12.5, verse, std::nullopt, "--:--:--:--", "Verse", ""},
    };
    // One panel goes through all rows, so each must also clear what the row before it left. The
    // last one shows that the track caption disappears again once there is no timecode.
    for (const auto& c : cases)
    {
        view.setClockSource(c.source);
        view.setPosition(c.position, c.region);
        view.setLtcTimecode(c.ltc);
        EXPECT_EQ(view.clockText(), c.clock) << c.clock;
        EXPECT_EQ(view.regionText(), c.regionCaption) << c.clock;
        EXPECT_EQ(view.ltcText(), c.ltcCaption) << c.clock;
        EXPECT_EQ(view.showsLtcCaption(), c.source == ViewPanel::Ltc);
    }
}

TEST_F(ViewPanelTest, RowsMakeRoomForTheTimecodeChoiceAndTheLtcCaption)
{
    view.setLookAndFeel(&sharedLookAndFeel());
    // Lays the rows out again under the new look before the first positions are read, so that the
    // later comparisons start from the same state.
    view.resized();
    const int clockRowY = view.clockChoice().getY();
    EXPECT_EQ(view.filterChoice().getWidth(), 205);
    view.setFilter(ViewPanel::ForTimecode);
    EXPECT_GT(view.clockChoice().getY(), clockRowY);
    const auto timecodeBounds = view.timecodeChoice().getBounds();
    EXPECT_EQ(timecodeBounds.getX(), 83);
    EXPECT_EQ(timecodeBounds.getWidth(), 205);
    // The distance from the filter row to the timecode row has to equal the one from there to the
    // clock row, so the inserted row keeps the spacing of the others.
    EXPECT_EQ(timecodeBounds.getY(),
              view.filterChoice().getBottom() + (view.clockChoice().getY() - timecodeBounds.getBottom()));
    view.setClockSource(ViewPanel::Ltc);
    view.setLtcTimecode(LtcTimecode{10, 0, 5, 12, false, "Timecode In"});
    view.setPosition(12.5, RegionInfo{"Verse", 10.0, 20.0, 1});
    const juce::Image image = view.createComponentSnapshot(view.getLocalBounds(), true, 2.0f);
    testing::writeGalleryImage(image, "main-view-section");
    view.setFilter(ViewPanel::All);
    // Hiding the timecode choice gives its room back, and the clock row returns to exactly where
    // it started.
    EXPECT_EQ(view.clockChoice().getY(), clockRowY);
    // A narrow section gives its rows no negative widths.
    view.setSize(40, 30);
    EXPECT_GE(view.filterChoice().getWidth(), 0);
    EXPECT_GE(view.filterChoice().getHeight(), 0);
    view.setLookAndFeel(nullptr);
}
} // namespace
} // namespace tvrn::ui
