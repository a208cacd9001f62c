// A lighting programmer builds and reworks a show with the sequence, timecode and marker writers in
// the simulated REAPER, the extension's undo-state hook installed: after every step one undo brings the
// project back exactly as it was before the step (tracks, folder depths, header slots, items, markers,
// records, tombstones), and one redo brings the step back whole.

#include "writers/CueWriter.h"
#include "writers/MarkerWriter.h"
#include "writers/SequenceWriter.h"
#include "writers/TimecodeWriter.h"
#include "writers/TrackStyle.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <functional>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;

class ShowBuildingScenarioTest : public UndoHookFixture
{
protected:
    void SetUp() override
    {
        UndoHookFixture::SetUp();
        sim.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
        // What the project held before the session: markers and a region, and the tombstone of a list
        // deleted earlier.
        build.marker(2, "Intro", 1);
        build.marker(6, "Verse", 2);
        build.marker(14, "Chorus", 3);
        build.region(5, 12, "Part A", 1);
        build.region(20, 30, "Part B", 2);
        DeletedTrackTombstone earlier;
        earlier.reaperTrackGUID = "{EARLIER}";
        earlier.name = "Gone";
        earlier.gma3TrackGUID = "{T}";
        earlier.gma3SequenceGUID = "{S}";
        build.trackTombstone(earlier);
    }

    // One user step, every header slot in step after it.
    WriteResult step(const std::string& label, int flags, const std::function<WriteResult()>& write)
    {
        const auto result = stepWithUndoAndRedo(sim, label, flags, write);
        EXPECT_EQ(staleHeaderSlots(sim.activeProject()), "") << label;
        return result;
    }

    std::string timecodeGuid(const std::string& name)
    {
        std::string key;
        std::string value;
        for (int i = 0; api.enumProjectExtState(nullptr, legacy::timecodesSection, i, key, value); ++i)
            if (legacy::decodeTimecode(key, *legacy::parseObject(value)).name == name)
                return key;
        ADD_FAILURE() << "no timecode " << name;
        return {};
    }

    std::string trackGuid(const std::string& name)
    {
        auto& project = sim.activeProject();
        for (int i = 0; i < project.trackCount(); ++i)
            if (project.track(i)->name() == name)
                return project.track(i)->guid();
        ADD_FAILURE() << "no track " << name;
        return {};
    }

    std::vector<std::string> tracksOf(const std::string& act)
    {
        std::vector<std::string> guids;
        for (int k = 1; k <= 5; ++k)
            guids.push_back(trackGuid(act + " list " + std::to_string(k)));
        return guids;
    }

    std::string nesting() { return trackNesting(sim.activeProject()); }

    int cueCount(const std::string& track)
    {
        auto& project = sim.activeProject();
        for (int i = 0; i < project.trackCount(); ++i)
            if (project.track(i)->guid() == track)
                return project.track(i)->itemCount();
        return -1;
    }

    SequenceWriter sequences{api};
    TimecodeWriter timecodes{api};
    MarkerWriter markerWriter{api};
    CueWriter cues{api};
};
} // namespace

TEST_F(ShowBuildingScenarioTest, BuildingReworkingAndTrimmingAShow)
{
    // Three timecodes with five cue lists each.
    for (int act = 1; act <= 3; ++act)
    {
        const auto name = "Act " + std::to_string(act);
        step("TVRN: Create timecode", 11, [&] { return timecodes.createTimecode(name, act, 25); });
        const auto tc = timecodeGuid(name);
        for (int k = 1; k <= 5; ++k)
        {
            const double number = (act - 1) * 5 + k;
            step("TVRN: Create sequence track", 15,
                 [&]
                 {
                     return sequences.createTrack(TrackType::CueList, name + " list " + std::to_string(k),
                                                  number, 1, number, tc);
                 });
        }
    }
    ASSERT_EQ(nesting(), "Act 3 { Act 3 list 5 Act 3 list 4 Act 3 list 3 Act 3 list 2 Act 3 list 1 } "
                         "Act 2 { Act 2 list 5 Act 2 list 4 Act 2 list 3 Act 2 list 2 Act 2 list 1 } "
                         "Act 1 { Act 1 list 5 Act 1 list 4 Act 1 list 3 Act 1 list 2 Act 1 list 1 }");
    const auto act1 = timecodeGuid("Act 1");
    const auto act2 = timecodeGuid("Act 2");
    const auto act3 = timecodeGuid("Act 3");

    // Cues on two lists of the first act.
    const auto cued = trackGuid("Act 1 list 2");
    const auto replaced = trackGuid("Act 1 list 4");
    for (const double at : {1.0, 3.0, 8.0})
    {
        step("TVRN: Create cue", 12,
             [&] {
                 return cues.createCue(cued, {}, std::nullopt, std::nullopt, at, 1.0, nullptr, {},
                                       std::nullopt);
             });
        step("TVRN: Create cue", 12,
             [&] {
                 return cues.createCue(replaced, {}, std::nullopt, std::nullopt, at, 1.0, nullptr, {},
                                       std::nullopt);
             });
    }

    // Renaming and renumbering.
    step("TVRN: Edit sequence metadata", 9,
         [&] { return sequences.editTrackMetadata(trackGuid("Act 1 list 1"), "Intro", 100, 2, 1, act1); });
    step("TVRN: Renumber cue list numbers", 9,
         [&] { return sequences.renumberCueListNumbers(tracksOf("Act 2"), 201); });
    step("TVRN: Set sequence page", 9, [&] { return sequences.setSequencePage(tracksOf("Act 2"), 3); });
    step("TVRN: Renumber executors", 9, [&] { return sequences.renumberExecutors(tracksOf("Act 2"), 11); });
    step("TVRN: Edit timecode", 9, [&] { return timecodes.editTimecode(act3, "Finale", 3, 30); });

    // A cue list into a Command track and back.
    step("TVRN: Change sequence type", 15, [&] { return sequences.setTrackType(cued, TrackType::Command); });
    step("TVRN: Change sequence type", 15, [&] { return sequences.setTrackType(cued, TrackType::CueList); });

    // Tracks into other timecodes: the last list of the first act on its own, two of the second together.
    step("TVRN: Edit sequence metadata", 11,
         [&] { return sequences.editTrackMetadata(trackGuid("Intro"), "Intro", 100, 2, 1, act3); });
    step("TVRN: Set sequence timecode", 11,
         [&] {
             return sequences.setSequenceTimecode({trackGuid("Act 2 list 1"), trackGuid("Act 2 list 2")},
                                                  act1);
         });
    EXPECT_EQ(nesting(),
              "Finale { Intro Act 3 list 5 Act 3 list 4 Act 3 list 3 Act 3 list 2 Act 3 list 1 } "
              "Act 2 { Act 2 list 5 Act 2 list 4 Act 2 list 3 } "
              "Act 1 { Act 2 list 2 Act 2 list 1 Act 1 list 5 Act 1 list 4 Act 1 list 3 Act 1 list 2 }");

    // The second act goes, planned first, with the lists it still holds.
    const auto plan = timecodes.planDeletion({act2});
    ASSERT_EQ(plan.size(), 1u);
    std::vector<std::string> members;
    for (const auto& member : plan[0].members)
        members.push_back(member.name);
    EXPECT_EQ(members, (std::vector<std::string>{"Act 2 list 5", "Act 2 list 4", "Act 2 list 3"}));
    const auto deleted =
        step("TVRN: Delete timecode", 15, [&] { return timecodes.deleteTimecodes({plan[0].guid}); });
    EXPECT_EQ(deleted.message, "Deleted 1 timecode(s) and 3 track(s)");
    EXPECT_EQ(nesting(),
              "Finale { Intro Act 3 list 5 Act 3 list 4 Act 3 list 3 Act 3 list 2 Act 3 list 1 } "
              "Act 1 { Act 2 list 2 Act 2 list 1 Act 1 list 5 Act 1 list 4 Act 1 list 3 Act 1 list 2 }");

    // Markers into cues, added beside the cues and replacing them, and cues into markers.
    const auto converted = trackGuid("Act 1 list 3");
    auto result =
        step("TVRN: Convert markers to cues", 13,
             [&] { return markerWriter.convertMarkersToCues(converted, std::nullopt, std::nullopt, false); });
    EXPECT_EQ(result.message, "Converted 3 marker(s) to cues");
    result = step("TVRN: Convert markers to cues", 13,
                  [&] { return markerWriter.convertMarkersToCues(replaced, 5.0, 15.0, true); });
    EXPECT_EQ(result.message, "Converted 2 marker(s) to cues");
    EXPECT_EQ(cueCount(replaced), 2);
    result = step("TVRN: Convert cues to markers", 8,
                  [&] { return markerWriter.convertCuesToMarkers(cued, std::nullopt, std::nullopt); });
    EXPECT_EQ(result.message, "Converted 3 cue(s) to marker(s)");

    // Markers moved in each scope.
    step("TVRN: Move markers", 8,
         [&] {
             return markerWriter.moveMarkers(MarkerMoveScope::AllMarkers, 0.5, std::nullopt, std::nullopt, 0);
         });
    step("TVRN: Move markers", 8,
         [&] {
             return markerWriter.moveMarkers(MarkerMoveScope::MarkersAndRegions, 1, std::nullopt,
                                             std::nullopt, 0);
         });
    step("TVRN: Move markers", 8,
         [&] { return markerWriter.moveMarkers(MarkerMoveScope::MarkersInRange, 2, 0.0, 5.0, 0); });
    step("TVRN: Move markers", 8,
         [&]
         { return markerWriter.moveMarkers(MarkerMoveScope::RegionAndMarkersInRange, -1, 6.0, 14.0, 1); });

    // A list deleted on its own.
    step("TVRN: Delete sequence track", 15, [&] { return sequences.deleteTrack(trackGuid("Act 3 list 5")); });
    EXPECT_EQ(undoLabels(sim).size(), 3u + 15u + 6u + 5u + 2u + 2u + 1u + 3u + 4u + 1u);
}
} // namespace tvrn::testing
