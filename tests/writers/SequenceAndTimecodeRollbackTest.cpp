// Every sequence and timecode write with each of its REAPER changes refused in turn: the project comes
// back unchanged under the rolled-back or failed label (deletions and bulk writes under their own
// label), a bulk write keeps each track whole and counts it right, or the write copes and ends as it
// would have.

#include "writers/SequenceWriter.h"
#include "writers/TimecodeWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/RollbackHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace tvrn::testing
{
namespace
{
using Outcomes = std::set<std::pair<std::string, std::string>>;

struct Built
{
    std::string tc1;
    std::string tc2;
    std::string a;
    std::string b;
    // Every track of the show.
    std::vector<std::string> tracks;
};

// "TC 1" (on the console) holds A (on the console, with a sibling in "TC 2") and B, "TC 2" holds the
// sibling and C, a free track follows; cues on A and B; every header slot in step.
RollbackHarness::Setup show(Built& built)
{
    return [&built](sim::SimReaper& sim)
    {
        ProjectBuilder build(sim);
        built.tc1 = build.timecode("TC 1", 1, "{CONSOLE TC}");
        built.tc2 = build.timecode("TC 2", 2);
        auto* a = build.cueListIn(built.tc1, "A", 1, "{SEQ}");
        auto* b = build.cueListIn(built.tc1, "B", 2);
        build.cueListIn(built.tc2, "A", 1, "{SEQ}");
        build.cueListIn(built.tc2, "C", 3);
        build.plainTrack("Free");
        built.a = a->guid();
        built.b = b->guid();
        build.cue(a, 1.0, 1.0, "One");
        build.cue(b, 2.0, 1.0, "Two");
        build.cue(b, 3.0, 2.0, "Three");
        auto& project = build.project();
        built.tracks.clear();
        for (int i = 0; i < project.trackCount(); ++i)
        {
            built.tracks.push_back(project.track(i)->guid());
            if (project.track(i)->name() != "Free")
                build.headerEffect(project.track(i));
        }
    };
}

Outcomes failedOutcomes(const RollbackHarness& harness, int flags)
{
    EXPECT_EQ(harness.cleanUndoFlags(), flags);
    Outcomes outcomes;
    for (const auto& refusal : harness.refusals())
        if (!refusal.result.ok)
            outcomes.emplace(refusal.result.message, refusal.undoLabel);
    return outcomes;
}

// REAPER finds an effect it has and adds one it can: a header effect it does not report on a track of
// the show is no header effect to keep in step.
RollbackHarness& headerMayBeMissing(RollbackHarness& harness, const Built& built)
{
    return harness.ignoring({"TrackFX_AddByName", "TVRN Header", built.tracks, ""});
}

// A track REAPER gives no header effect or no embedded view goes without, silently: the retyped
// track of the show, or the one the write makes (the calls after its name was set).
RollbackHarness& styleMayBeLeftOut(RollbackHarness& harness, const Built& built, const std::string& track)
{
    for (const char* function : {"GetTrackStateChunk", "SetTrackStateChunk"})
        harness.ignoring({function, "", {track}, ""});
    return headerMayBeMissing(harness, built);
}

RollbackHarness& newTrackStyleMayBeLeftOut(RollbackHarness& harness)
{
    for (const char* function : {"TrackFX_AddByName", "GetTrackStateChunk", "SetTrackStateChunk"})
        harness.ignoring({function, "", {}, "GetSetMediaTrackInfo_String(<MediaTrack>, \"P_NAME\""});
    return harness;
}

// Every listed track whole (its name, copy and central record agree) and as many of them renumbered
// from start as the message says.
RollbackHarness::PartialCheck renumberedWhole(const Built& built, double start)
{
    return [&built, start](sim::SimReaper& sim, const WriteResult& result)
    {
        const std::vector<std::string> guids{built.a, built.b};
        int renumbered = 0;
        auto& project = sim.activeProject();
        for (int i = 0; i < project.trackCount(); ++i)
        {
            auto* track = project.track(i);
            if (std::find(guids.begin(), guids.end(), track->guid()) == guids.end())
                continue;
            const auto central = project.extState().get(legacy::tracksSection, track->guid()).value_or("");
            EXPECT_EQ(*track->string(legacy::objectCopyKey), central) << track->name();
            const auto decoded = legacy::decodeTrack(track->guid(), *legacy::parseObject(central), false);
            EXPECT_EQ(decoded.name, track->name());
            if (decoded.num && *decoded.num >= start)
                ++renumbered;
        }
        EXPECT_EQ(result.message, "Renumbered " + std::to_string(renumbered) + " sequence(s)");
    };
}

class SequenceAndTimecodeRollbackTest : public ::testing::Test
{
protected:
    Built built;
};

const std::string editRestored = "REAPER rejected part of the metadata update; changes restored";
} // namespace

TEST_F(SequenceAndTimecodeRollbackTest, EditMovingATrackWithItsConsoleSibling)
{
    RollbackHarness harness(
        show(built), [this](const ReaperApi& api)
        { return SequenceWriter(api).editTrackMetadata(built.a, "Alpha", 7, 1, 2, built.tc2); });
    headerMayBeMissing(harness, built).verify("TVRN: Edit sequence metadata");
    EXPECT_EQ(failedOutcomes(harness, 11),
              (Outcomes{{editRestored, "TVRN: Edit sequence metadata (rolled back)"}}));
}

TEST_F(SequenceAndTimecodeRollbackTest, RetypeWithItsCuesConverted)
{
    RollbackHarness harness(show(built), [this](const ReaperApi& api)
                            { return SequenceWriter(api).setTrackType(built.b, TrackType::Command); });
    styleMayBeLeftOut(harness, built, built.b).verify("TVRN: Change sequence type");
    // Restyling touches the track's effects: the undo state keeps them.
    EXPECT_EQ(failedOutcomes(harness, 15),
              (Outcomes{{"REAPER rejected the type change; the track was restored",
                         "TVRN: Change sequence type (rolled back)"}}));
    for (const auto& refusal : harness.refusals())
    {
        if (!refusal.result.ok)
        {
            EXPECT_EQ(refusal.undoFlags, 11) << refusal.call;
        }
    }
}

TEST_F(SequenceAndTimecodeRollbackTest, CreateIntoATimecode)
{
    RollbackHarness harness(
        show(built), [this](const ReaperApi& api)
        { return SequenceWriter(api).createTrack(TrackType::Flash, "Flashes", 9, 1, 1, built.tc1); });
    newTrackStyleMayBeLeftOut(harness).verify("TVRN: Create sequence track");
    EXPECT_EQ(failedOutcomes(harness, 15),
              (Outcomes{{"REAPER could not create the track", "TVRN: Create sequence track (failed)"},
                        {"Track creation failed; partial changes were restored",
                         "TVRN: Create sequence track (rolled back)"}}));
}

TEST_F(SequenceAndTimecodeRollbackTest, DeleteATrackOrNothingOfIt)
{
    RollbackHarness harness(show(built), [this](const ReaperApi& api)
                            { return SequenceWriter(api).deleteTrack(built.a); });
    headerMayBeMissing(harness, built).withoutRestoreForm().verify("TVRN: Delete sequence track");
    EXPECT_EQ(failedOutcomes(harness, 15),
              (Outcomes{{"REAPER refused part of the deletion; the track was kept",
                         "TVRN: Delete sequence track"}}));
}

TEST_F(SequenceAndTimecodeRollbackTest, BulkWritesKeepEachTrackWhole)
{
    RollbackHarness harness(show(built),
                            [this](const ReaperApi& api) {
                                return SequenceWriter(api).renumberCueListNumbers({built.a, built.b}, 20);
                            });
    harness.withoutRestoreForm()
        .partial(renumberedWhole(built, 20))
        .verify("TVRN: Renumber cue list numbers");
    EXPECT_EQ(harness.cleanUndoFlags(), 9);
    const auto oneOfTwo = std::count_if(harness.refusals().begin(), harness.refusals().end(),
                                        [](const auto& refusal)
                                        { return refusal.result.message == "Renumbered 1 sequence(s)"; });
    EXPECT_GT(oneOfTwo, 0) << "a refusal on one track leaves the other renumbered";

    RollbackHarness single(show(built), [this](const ReaperApi& api)
                           { return SequenceWriter(api).setSequenceTimecode({built.b}, built.tc2); });
    // A bulk write keeps the tracks it wrote when REAPER refuses a header slot afterwards.
    headerMayBeMissing(single, built)
        .ignoring({"TrackFX_SetParam", "", built.tracks, ""})
        .withoutRestoreForm()
        .verify("TVRN: Set sequence timecode");
    EXPECT_EQ(failedOutcomes(single, 11),
              (Outcomes{{"No selected sequence could be updated", "TVRN: Set sequence timecode"}}));

    // The page and executor run the same way, on one track each.
    using Bulk = std::function<WriteResult(const SequenceWriter&, const std::string&)>;
    const std::vector<std::pair<std::string, Bulk>> others{
        {"TVRN: Set sequence page", [](const SequenceWriter& writer, const std::string& track)
         { return writer.setSequencePage({track}, 4); }},
        {"TVRN: Renumber executors", [](const SequenceWriter& writer, const std::string& track)
         { return writer.renumberExecutors({track}, 30); }},
    };
    for (const auto& [label, bulk] : others)
    {
        RollbackHarness one(show(built), [this, bulk = bulk](const ReaperApi& api)
                            { return bulk(SequenceWriter(api), built.b); });
        one.withoutRestoreForm().verify(label);
        EXPECT_EQ(failedOutcomes(one, 9), (Outcomes{{"No selected sequence could be updated", label}}));
    }
}

TEST_F(SequenceAndTimecodeRollbackTest, CreateATimecode)
{
    RollbackHarness harness(show(built), [](const ReaperApi& api)
                            { return TimecodeWriter(api).createTimecode("TC 3", 3, 25); });
    newTrackStyleMayBeLeftOut(harness).verify("TVRN: Create timecode");
    EXPECT_EQ(
        failedOutcomes(harness, 11),
        (Outcomes{{"REAPER could not create the timecode's folder track", "TVRN: Create timecode (failed)"},
                  {"Timecode creation failed; partial changes were restored",
                   "TVRN: Create timecode (rolled back)"}}));
}

TEST_F(SequenceAndTimecodeRollbackTest, EditATimecode)
{
    RollbackHarness harness(show(built), [this](const ReaperApi& api)
                            { return TimecodeWriter(api).editTimecode(built.tc2, "Second", 5, 30); });
    harness.verify("TVRN: Edit timecode");
    EXPECT_EQ(failedOutcomes(harness, 9), (Outcomes{{"REAPER rejected the timecode update; changes restored",
                                                     "TVRN: Edit timecode (rolled back)"}}));
}

TEST_F(SequenceAndTimecodeRollbackTest, DeleteATimecodeWithItsMembersOrNothing)
{
    RollbackHarness harness(show(built), [this](const ReaperApi& api)
                            { return TimecodeWriter(api).deleteTimecode(built.tc1); });
    headerMayBeMissing(harness, built).withoutRestoreForm().verify("TVRN: Delete timecode");
    EXPECT_EQ(
        failedOutcomes(harness, 15),
        (Outcomes{{"REAPER refused part of the deletion; nothing was deleted", "TVRN: Delete timecode"}}));

    RollbackHarness both(show(built),
                         [this](const ReaperApi& api) {
                             return TimecodeWriter(api).deleteTimecodes({built.tc1, built.tc2});
                         });
    headerMayBeMissing(both, built).withoutRestoreForm().verify("TVRN: Delete timecodes");
    EXPECT_EQ(failedOutcomes(both, 15), (Outcomes{{"REAPER refused part of the deletion; nothing was deleted",
                                                   "TVRN: Delete timecodes"}}));
}
} // namespace tvrn::testing
