// The Convert Markers into Cues and Convert Cues into Markers windows' content over the simulated
// REAPER: both directions over the whole project and one region, the window's own refusals, the cue
// list choice and REAPER's track selection following each other, and the cue lists and regions
// following the project on the timer, ticked by hand.

#include "ui/tools/ConvertMarkersContent.h"

#include "support/FormDriver.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using ui::dialogs::ConvertMarkersContent;

// The fixture puts two cue lists, a Flash track, two markers and two regions into the simulated
// project; each test then opens the window in one direction and works its controls by name.
// Results reported by the window collect in results, which tells a writer's outcome from a refusal
// the window makes itself.
class ConvertMarkersContentTest : public UndoHookFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
    std::vector<WriteResult> results;
    // The tracks belong to the simulated project; these are only pointers into it.
    sim::SimTrack* front = nullptr;
    sim::SimTrack* back = nullptr;
    sim::SimTrack* flash = nullptr;
    // Declared last and therefore destroyed first, while the reader, the writer and results, which
    // the window uses, still exist.
    std::unique_ptr<ConvertMarkersContent> content;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        // Flash sits between the two cue lists on purpose. Back is the third track of the project
        // but the second entry of the choice, so ids that counted project tracks would show up as
        // wrong.
        front = build.cueList(TrackType::CueList, "Front");
        flash = build.cueList(TrackType::Flash, "Flash");
        back = build.cueList(TrackType::CueList, "Back");
        // Each region holds exactly one marker: Song (5 to 15) the one at 10, Chorus (18 to 30)
        // the one at 20.
        build.marker(10.0, "Intro", 1);
        build.marker(20.0, "Verse", 2);
        build.region(5.0, 15.0, "Song", 1);
        build.region(18.0, 30.0, "Chorus", 2);
    }

    // Can be called again within a test to replace the window, for example to switch direction.
    // The timer is stopped so that timerCallback runs only where a test calls it.
    void open(bool markersToCues)
    {
        content = std::make_unique<ConvertMarkersContent>(
            reader, writer, markersToCues, [this](const WriteResult& r) { results.push_back(r); });
        content->stopTimer();
        content->setBounds(0, 0, ConvertMarkersContent::width, ConvertMarkersContent::height);
    }

    ui::StatusLine& status() { return control<ui::StatusLine>(*content, "status"); }
    juce::Colour statusColour() { return status().findColour(juce::Label::textColourId); }
    juce::ComboBox& cueLists() { return control<juce::ComboBox>(*content, "cueList"); }
    juce::ComboBox& regions() { return control<juce::ComboBox>(*content, "region"); }
    void convert() { click(control<juce::TextButton>(*content, "convert")); }
    // regionId is the entry's place in the choice, counted from 1. In this project it equals the
    // region's number: 1 is Song, 2 is Chorus.
    void inRegion(int regionId)
    {
        choose(control<juce::ComboBox>(*content, "range"), ConvertMarkersContent::inRegion);
        choose(regions(), regionId);
    }

    juce::StringArray items(juce::ComboBox& choice)
    {
        juce::StringArray texts;
        for (int i = 0; i < choice.getNumItems(); ++i)
            texts.add(choice.getItemText(i));
        return texts;
    }

    std::vector<double> cuePositions(sim::SimTrack* track)
    {
        std::vector<double> positions;
        for (int i = 0; i < track->itemCount(); ++i)
            positions.push_back(track->item(i)->position());
        return positions;
    }

    // Regions share REAPER's list with the markers and are left out. Two markers at one position
    // both appear.
    std::vector<double> markerPositions()
    {
        std::vector<double> positions;
        for (const auto& marker : sim.activeProject().markers().all())
            if (!marker.isRegion)
                positions.push_back(marker.position);
        return positions;
    }

    // Changes the simulated tracks directly, as a user's click in REAPER would, and clears all
    // others first so that exactly the given tracks are selected. The window learns of it on the
    // next tick.
    void selectInReaper(std::initializer_list<sim::SimTrack*> tracks)
    {
        auto& project = sim.activeProject();
        for (int i = 0; i < project.trackCount(); ++i)
            project.track(i)->setSelected(false);
        for (auto* track : tracks)
            track->setSelected(true);
    }
};

TEST_F(ConvertMarkersContentTest, OffersOnlyCueListTracksAndTheReplaceToggleOnlyForMarkersIntoCues)
{
    open(true);
    EXPECT_EQ(items(cueLists()), juce::StringArray({"Front", "Back"}));
    EXPECT_EQ(cueLists().getSelectedId(), 1);
    EXPECT_EQ(items(control<juce::ComboBox>(*content, "range")),
              juce::StringArray({"Whole project", "Region"}));
    EXPECT_EQ(items(regions()), juce::StringArray({"Song", "Chorus"}));
    EXPECT_TRUE(control<juce::ToggleButton>(*content, "replace").isVisible());
    expectControlsApart(*content);

    open(false);
    EXPECT_FALSE(control<juce::ToggleButton>(*content, "replace").isVisible());
    expectControlsApart(*content);
}

TEST_F(ConvertMarkersContentTest, MarkersIntoCuesOverTheWholeProjectAndOneRegion)
{
    open(true);
    expectOneUndoStep(sim, [&] { convert(); });
    EXPECT_EQ(cuePositions(front), (std::vector<double>{10.0, 20.0}));
    EXPECT_EQ(status().getText(), "Converted 2 marker(s) to cues");
    EXPECT_EQ(statusColour(), ui::theme::accent);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);

    // Back is still empty, so the single cue at 20 shows that the marker at 10, outside Chorus,
    // was skipped.
    choose(cueLists(), 2);
    inRegion(2);
    expectOneUndoStep(sim, [&] { convert(); });
    EXPECT_EQ(cuePositions(back), (std::vector<double>{20.0}));
    EXPECT_EQ(status().getText(), "Converted 1 marker(s) to cues");

    // Front holds cues at 10 and 20 from the first conversion. Replacing within Song leaves only
    // 10, so the toggle clears the whole track, including the cue at 20 that lies outside the
    // region.
    choose(cueLists(), 1);
    click(control<juce::ToggleButton>(*content, "replace"));
    inRegion(1);
    expectOneUndoStep(sim, [&] { convert(); });
    EXPECT_EQ(cuePositions(front), (std::vector<double>{10.0})) << "the cues there before are replaced";
    EXPECT_TRUE(cuePositions(flash).empty());
}

TEST_F(ConvertMarkersContentTest, CuesIntoMarkersOverTheWholeProjectAndOneRegion)
{
    // The cue at 3 lies in no region and the one at 25 in Chorus, so the region run adds just one
    // marker.
    build.cue(back, 3.0, 1, "Pre");
    build.cue(back, 25.0, 2, "Hit");
    open(false);
    choose(cueLists(), 2);
    inRegion(2);
    expectOneUndoStep(sim, [&] { convert(); });
    EXPECT_EQ(markerPositions(), (std::vector<double>{10.0, 20.0, 25.0}));
    EXPECT_EQ(status().getText(), "Converted 1 cue(s) to marker(s)");

    choose(control<juce::ComboBox>(*content, "range"), ConvertMarkersContent::wholeProject);
    expectOneUndoStep(sim, [&] { convert(); });
    // The cue at 25 is converted a second time and gives a second marker there: a marker already
    // at that position does not hold it back.
    EXPECT_EQ(markerPositions(), (std::vector<double>{3.0, 10.0, 20.0, 25.0, 25.0}));

    // Front has no cues. This refusal comes from the writer and not from the window, so it is
    // reported in results, and the attempt still makes one undo step.
    choose(cueLists(), 1);
    results.clear();
    expectOneUndoStep(sim, [&] { convert(); });
    EXPECT_EQ(status().getText(), "No cues with valid TVRN metadata found to convert");
    EXPECT_EQ(statusColour(), ui::theme::error);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ConvertMarkersContentTest, ARegionMovedInReaperConvertsOnItsNewBounds)
{
    open(true);
    inRegion(2);
    // Chorus moves from 18 to 30 onto 5 to 12. It now holds the marker at 10 instead of the one at
    // 20, so converting on the old bounds would give a cue at 20.
    UserEdits(sim).dragRegion(2, 5.0, 12.0);
    content->timerCallback();
    EXPECT_EQ(regions().getSelectedId(), 2);
    expectOneUndoStep(sim, [&] { convert(); });
    EXPECT_EQ(cuePositions(front), (std::vector<double>{10.0}))
        << "the marker inside the region as it is now";
}

TEST_F(ConvertMarkersContentTest, TheWindowsOwnRefusalsWriteAndReportNothing)
{
    open(true);
    auto& markers = sim.activeProject().markers();
    // Markers 1 and 2 exist as well; the flag true picks the regions with these numbers. The index
    // is looked up again for each removal because removing an entry shifts those after it.
    markers.remove(markers.indexOfNumber(true, 2));
    markers.remove(markers.indexOfNumber(true, 1));
    // The window was opened with both regions, so it needs a tick to notice that they are gone.
    content->timerCallback();
    choose(control<juce::ComboBox>(*content, "range"), ConvertMarkersContent::inRegion);
    expectNothingWritten(sim, [&] { convert(); });
    EXPECT_EQ(status().getText(), "Create a region first");
    EXPECT_EQ(statusColour(), ui::theme::error);
    EXPECT_TRUE(results.empty());
}

// Stands apart from the fixture, whose project already has cue lists. The Video track shows that
// the choice is empty because of the track type and not because the project has no tracks.
TEST(ConvertMarkersWithoutCueListsTest, SaysTheProjectHasNone)
{
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectBuilder(sim).cueList(TrackType::Video, "Screens");
    ProjectReader reader{api};
    ProjectWriter writer{api};
    int reported = 0;
    for (bool toCues : {true, false})
    {
        ConvertMarkersContent content(reader, writer, toCues, [&](const WriteResult&) { ++reported; });
        content.stopTimer();
        EXPECT_EQ(control<juce::ComboBox>(content, "cueList").getNumItems(), 0);
        click(control<juce::TextButton>(content, "convert"));
        EXPECT_EQ(control<ui::StatusLine>(content, "status").getText(),
                  "The project has no cue list tracks.");
    }
    EXPECT_EQ(reported, 0);
}

TEST_F(ConvertMarkersContentTest, TheChoiceFollowsASingleTrackSelectedInReaper)
{
    open(true);
    selectInReaper({back});
    content->timerCallback();
    EXPECT_EQ(cueLists().getSelectedId(), 2);

    // The choice stands at 2 from the step before, so falling back to the first entry, or
    // following Front, would be noticed here and in the Flash step.
    selectInReaper({front, back});
    content->timerCallback();
    EXPECT_EQ(cueLists().getSelectedId(), 2) << "two selected tracks leave the choice alone";
    selectInReaper({flash});
    content->timerCallback();
    EXPECT_EQ(cueLists().getSelectedId(), 2) << "a track that is not offered leaves it alone";
}

TEST_F(ConvertMarkersContentTest, ChoosingACueListMakesItReapersOnlySelectedTrackWithoutEcho)
{
    open(true);
    selectInReaper({flash, back});
    // Calls made while the window opened are dropped, so the count below belongs to the choice
    // alone.
    sim.calls().clear();
    choose(cueLists(), 2);
    EXPECT_TRUE(back->isSelected());
    EXPECT_FALSE(flash->isSelected());
    EXPECT_FALSE(front->isSelected());
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 1);

    // The tick finds REAPER's selection already equal to the choice and must not write it back, or
    // window and project would keep answering each other.
    sim.calls().clear();
    content->timerCallback();
    EXPECT_EQ(sim.calls().count("SetTrackSelected"), 0);
    EXPECT_EQ(cueLists().getSelectedId(), 2);
}

TEST_F(ConvertMarkersContentTest, ACueListAddedInReaperRefillsTheChoiceOnTheTick)
{
    open(true);
    choose(cueLists(), 2);
    // REAPER counts the user's edit as a change of the project, so the window's cache reads it again.
    UserEdits(sim).duplicate(back);
    content->timerCallback();
    EXPECT_EQ(items(cueLists()).joinIntoString("|"), "Front|Back|Back");
    // Both copies are called "Back", so only the id tells which of them is chosen.
    EXPECT_EQ(cueLists().getSelectedId(), 3)
        << "the copy is REAPER's selected track, and the choice follows it";

    // Choosing entry 2 also makes it REAPER's selected track. The conversion then changes the
    // project, so the tick has something new to read, but the list of cue lists is the same and
    // must not be reset.
    choose(cueLists(), 2);
    expectOneUndoStep(sim, [&] { convert(); });
    content->timerCallback();
    EXPECT_EQ(cueLists().getSelectedId(), 2) << "the same cue lists leave the choice alone";
}
} // namespace
} // namespace tvrn::testing
