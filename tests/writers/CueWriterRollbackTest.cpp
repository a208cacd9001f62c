// Every cue write with each of its REAPER changes refused in turn: the project comes back unchanged
// under the rolled-back or failed label, or the write copes and ends as it would have.

#include "writers/CueWriter.h"

#include "writers/support/CueProject.h"
#include "writers/support/RollbackHarness.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;

// GUIDs of the objects a setup built, for the write that follows it.
struct Built
{
    std::string track;
    std::string sibling;
    std::vector<std::string> items;
};

// Cue 1 at 1 s and cue 5 at 3 s with a layered cue 5 beside it, cue 8 at 6 s, lengths not chained; a
// sibling track bound to the same console sequence holds a cue 5 too.
RollbackHarness::Setup cueList(Built& built)
{
    return [&built](sim::SimReaper& sim)
    {
        CueProject cues(sim);
        auto* track = cues.list(TrackType::CueList, "Main", "{SEQ}");
        built.track = track->guid();
        built.items = {cues.cue(track, 1.0, 1.0, "One", {}, 0.5)->guid(),
                       cues.cue(track, 3.0, 5.0, "Five", {}, 0.5)->guid(),
                       cues.cue(track, 3.0, 5.0, "Five layer", {"ref"}, 0.5)->guid(),
                       cues.cue(track, 6.0, 8.0, "Eight", {}, 0.5)->guid()};
        auto* sibling = cues.list(TrackType::CueList, "Main in TC 2", "{SEQ}");
        built.sibling = sibling->guid();
        cues.cue(sibling, 2.0, 5.0, "Five");
    };
}

RollbackHarness::Setup commandList(Built& built)
{
    return [&built](sim::SimReaper& sim)
    {
        CueProject cues(sim);
        auto* track = cues.list(TrackType::Command, "Commands");
        built.track = track->guid();
        built.items = {cues.cue(track, 1.0, 3.0, "Goto Cue 3")->guid(),
                       cues.cue(track, 2.0, 0.0, "Off")->guid()};
    };
}

class CueWriterRollbackTest : public ::testing::Test
{
protected:
    Built built;
};
} // namespace

TEST_F(CueWriterRollbackTest, CreateCue)
{
    RollbackHarness(cueList(built),
                    [this](const ReaperApi& api)
                    {
                        return CueWriter(api).createCue(built.track, "New", 6.0, 1.0, 4.5, 0.25, nullptr,
                                                        {"verse"}, std::nullopt);
                    })
        .verify("TVRN: Create cue");
}

TEST_F(CueWriterRollbackTest, CreateCommandCue)
{
    RollbackHarness(commandList(built),
                    [this](const ReaperApi& api)
                    {
                        return CueWriter(api).createCue(built.track, "", std::nullopt, std::nullopt, 1.5, 1.0,
                                                        nullptr, {}, std::nullopt);
                    })
        .verify("TVRN: Create cue");
}

TEST_F(CueWriterRollbackTest, EditCueWithMirrorsAndChainedLengths)
{
    RollbackHarness(cueList(built),
                    [this](const ReaperApi& api)
                    {
                        return CueWriter(api).editCue(built.track, built.items[1], "Six", 6.0, 2.0, 4.0,
                                                      std::vector<std::string>{"chorus"});
                    })
        .verify("TVRN: Edit cue metadata");
}

TEST_F(CueWriterRollbackTest, EditCueIntoACollision)
{
    // The new reference's "ref" tag is written after the edit and repaired by the reconciliation pass
    // when REAPER refuses it, so those writes may fail without undoing the edit.
    RollbackHarness(cueList(built),
                    [this](const ReaperApi& api)
                    {
                        return CueWriter(api).editCue(built.track, built.items[0], "One", 5.0, std::nullopt,
                                                      std::nullopt, std::nullopt);
                    })
        .ignoring("GetSetMediaItemInfo_String")
        .ignoring("SetProjExtState")
        .verify("TVRN: Edit cue metadata");
}

TEST_F(CueWriterRollbackTest, TakeConsoleCueWithATimeShift)
{
    RollbackHarness(cueList(built), [this](const ReaperApi& api)
                    { return CueWriter(api).takeConsoleCue(built.items[3], "Console eight", 3.0, -0.5); })
        .verify("TVRN: Move cue to the console's time");
}

TEST_F(CueWriterRollbackTest, SetCueDuration)
{
    RollbackHarness(cueList(built), [this](const ReaperApi& api)
                    { return CueWriter(api).setCueDuration(built.track, built.items[3], 2.0); })
        .verify("TVRN: Set cue length");
}

TEST_F(CueWriterRollbackTest, SetCueCommand)
{
    commands::Patch patch;
    patch.token = "Top";
    RollbackHarness(commandList(built), [this, patch](const ReaperApi& api)
                    { return CueWriter(api).setCueCommand(built.track, built.items, patch); })
        .verify("TVRN: Set command action");
}

TEST_F(CueWriterRollbackTest, StoreCueCommand)
{
    CueCommand command;
    command.token = "Load";
    command.hasTargetCue = true;
    command.targetCue = 2.0;
    RollbackHarness(commandList(built), [this, command](const ReaperApi& api)
                    { return CueWriter(api).storeCueCommand(built.track, built.items[1], command); })
        .verify("TVRN: Set command action");
}

TEST_F(CueWriterRollbackTest, DeleteCue)
{
    RollbackHarness(cueList(built), [this](const ReaperApi& api)
                    { return CueWriter(api).deleteCue(built.track, built.items[3]); })
        .verify("TVRN: Delete cue");
}

TEST_F(CueWriterRollbackTest, RenumberCuesInARange)
{
    CueWriter::RenumberScope scope;
    scope.from = 2.0;
    RollbackHarness(cueList(built), [this, scope](const ReaperApi& api)
                    { return CueWriter(api).renumberCues(built.track, 10.0, 10.0, scope); })
        .verify("TVRN: Renumber cues");
}

TEST_F(CueWriterRollbackTest, RenumberCuesOnTrack)
{
    RollbackHarness(cueList(built), [this](const ReaperApi& api)
                    { return CueWriter(api).renumberCuesOnTrack(built.track, 101.0); })
        .verify("TVRN: Renumber cues");
}
} // namespace tvrn::testing
