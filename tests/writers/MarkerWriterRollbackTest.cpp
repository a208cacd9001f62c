// Every marker write with each of its REAPER changes refused in turn: a conversion keeps each cue or
// marker whole and counts it right, a move brings every marker back under its rolled-back label.

#include "writers/MarkerWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/RollbackHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace tvrn::testing
{
namespace
{
// A cue list with cues 1 and 9 and a Command track; markers 2 and 5 between the cues and a region.
RollbackHarness::Setup markersAndCues(std::string& cueList)
{
    // Nothing is built here yet: cueList gets its GUID when the returned setup runs. It is
    // captured by reference, as it is in the write under test, so the string has to be declared
    // before the harness and outlive it.
    return [&cueList](sim::SimReaper& sim)
    {
        ProjectBuilder build(sim);
        auto* track = build.cueList(TrackType::CueList, "Show");
        cueList = track->guid();
        // Cues 1 and 9 start at 0 and 8 s, so markers 2 and 5, at 2 and 4 s, fit between them in
        // number as well as in time.
        build.cue(track, 0.0, 1.0, "One", {}, 0.5);
        build.cue(track, 8.0, 9.0, "Nine", {}, 0.5);
        build.marker(2.0, "Two", 2);
        // REAPER takes a native colour as set only when the 0x1000000 bit is added to it.
        build.marker(4.0, "Five", 5,
                     sim.function<reaper::ColorToNative_t>("ColorToNative")(255, 0, 0) | 0x1000000);
        build.region(1.0, 6.0, "Verse", 1);
    };
}

// Every item of the track whole: its copy and central record agree and hold a cue. Answers the
// item count.
int wholeCues(sim::SimReaper& sim, const std::string& cueList)
{
    auto& project = sim.activeProject();
    for (int i = 0; i < project.trackCount(); ++i)
    {
        auto* track = project.track(i);
        if (track->guid() != cueList)
            continue;
        for (int j = 0; j < track->itemCount(); ++j)
        {
            auto* item = track->item(j);
            // A missing central record reads as empty text, which is no object, so an item without
            // its record fails here even if its copy is empty too.
            const auto central = project.extState().get(legacy::cuesSection, item->guid()).value_or("");
            EXPECT_EQ(*item->string(legacy::objectCopyKey), central) << "item " << j;
            EXPECT_TRUE(legacy::parseObject(central)) << "item " << j;
        }
        return track->itemCount();
    }
    // The loop returns from inside once it meets the GUID, so this point means the track itself is
    // gone.
    ADD_FAILURE() << "no cue list";
    return 0;
}
} // namespace

TEST(MarkerWriterRollbackTest, MarkersIntoCuesEachWholeOrNot)
{
    std::string cueList;
    RollbackHarness harness(
        markersAndCues(cueList), [&cueList](const ReaperApi& api)
        { return MarkerWriter(api).convertMarkersToCues(cueList, std::nullopt, std::nullopt, false); });
    harness.withoutRestoreForm()
        .partial(
            [&cueList](sim::SimReaper& sim, const WriteResult& result)
            {
                // The list began with two cues, so the items beyond them are the converted
                // markers. If one of the two markers is refused, 3 whole items remain and the
                // message must say 1.
                EXPECT_EQ(result.message,
                          "Converted " + std::to_string(wholeCues(sim, cueList) - 2) + " marker(s) to cues");
            })
        .verify("TVRN: Convert markers to cues");
    // REAPER's undo flags are bits: 13 is 8 for project settings such as markers, 4 for items and
    // 1 for track settings.
    EXPECT_EQ(harness.cleanUndoFlags(), 13);
}

TEST(MarkerWriterRollbackTest, ReplacingCuesTakesTheOldOnesOnlyAfterANewOne)
{
    std::string cueList;
    RollbackHarness harness(markersAndCues(cueList), [&cueList](const ReaperApi& api)
                            { return MarkerWriter(api).convertMarkersToCues(cueList, 3.0, 5.0, true); });
    // One marker converts; an old cue REAPER keeps is told, with its record.
    harness.withoutRestoreForm()
        .partial(
            [&cueList](sim::SimReaper& sim, const WriteResult& result)
            {
                // Only marker 5, at 4 s, lies between 3 and 5 s, so one item is the new cue and
                // the rest are old ones. With one old cue left there are 2 items, and the message
                // must name 1 as kept.
                const int kept = wholeCues(sim, cueList) - 1;
                EXPECT_EQ(result.message, "Converted 1 marker(s) to cues" +
                                              (kept == 0 ? std::string()
                                                         : "; REAPER kept " + std::to_string(kept) +
                                                               " of the cues it was to replace"));
            })
        .verify("TVRN: Convert markers to cues");
}

TEST(MarkerWriterRollbackTest, CuesIntoMarkersEachCounted)
{
    std::string cueList;
    RollbackHarness harness(
        markersAndCues(cueList), [&cueList](const ReaperApi& api)
        { return MarkerWriter(api).convertCuesToMarkers(cueList, std::nullopt, std::nullopt); });
    harness.withoutRestoreForm()
        .partial(
            [](sim::SimReaper& sim, const WriteResult& result)
            {
                // The project starts with two markers; the region is left out of the count, so
                // what exceeds two came from cues.
                const int added = sim.activeProject().markers().count(false) - 2;
                EXPECT_EQ(result.message, "Converted " + std::to_string(added) + " cue(s) to marker(s)");
            })
        .verify("TVRN: Convert cues to markers");
    // Turning cues into markers leaves tracks and items alone, hence 8 and not 13.
    EXPECT_EQ(harness.cleanUndoFlags(), 8);
}

TEST(MarkerWriterRollbackTest, AMoveComesBackWhole)
{
    std::string cueList;
    RollbackHarness harness(markersAndCues(cueList),
                            [](const ReaperApi& api)
                            {
                                return MarkerWriter(api).moveMarkers(MarkerMoveScope::MarkersAndRegions, 1.5,
                                                                     std::nullopt, std::nullopt, 0);
                            });
    harness.verify("TVRN: Move markers");
    std::set<std::pair<std::string, std::string>> failed;
    // Refusals that the move got over are skipped, as they have no failure message to compare.
    for (const auto& refusal : harness.refusals())
        if (!refusal.result.ok)
            failed.emplace(refusal.result.message, refusal.undoLabel);
    // The set folds equal pairs into one, so a single entry shows that the failed moves share one
    // message and one undo label, and that at least one move did fail.
    EXPECT_EQ(failed, (std::set<std::pair<std::string, std::string>>{
                          {"REAPER rejected part of the marker move; the markers were put back",
                           "TVRN: Move markers (rolled back)"}}));
    EXPECT_EQ(harness.cleanUndoFlags(), 8);
}
} // namespace tvrn::testing
