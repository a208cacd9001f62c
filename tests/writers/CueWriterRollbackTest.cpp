// Every cue write with each of its REAPER changes refused in turn: the project comes back unchanged
// under the rolled-back or failed label, or the write copes and ends as it would have.

#include "writers/CueWriter.h"

#include "support/ProjectBuilder.h"
#include "support/RollbackHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;

// GUIDs of the objects a setup built, for the write that follows it.
struct Built
{
    // Holds the GUID as text rather than a pointer, because the writer's methods take GUIDs.
    std::string track;
    std::string sibling;
    // Tests pick cues by index, in the order the setup built them: for the cue list 0 is cue 1, 1
    // is cue 5, 2 is its layer and 3 is cue 8. A cue inserted in the middle shifts the indices
    // used by the tests.
    std::vector<std::string> items;
};

// Cue 1 at 1 s and cue 5 at 3 s with a layered cue 5 beside it, cue 8 at 6 s, lengths not chained; a
// sibling track bound to the same console sequence holds a cue 5 too.
RollbackHarness::Setup cueList(Built& built)
{
    // The returned setup holds a reference to `built` and fills it when it runs, not when it is
    // made, so `built` must outlive the harness that keeps the setup.
    return [&built](sim::SimReaper& sim)
    {
        ProjectBuilder build(sim);
        auto* track = build.cueList(TrackType::CueList, "Main", "{SEQ}");
        built.track = track->guid();
        // Elements of a braced list are evaluated left to right, so the cues are created in the
        // order of their indices. Each is 0.5 s long while the next start lies seconds away, so a
        // write that chains lengths has something to change here.
        built.items = {build.cue(track, 1.0, 1.0, "One", {}, 0.5)->guid(),
                       build.cue(track, 3.0, 5.0, "Five", {}, 0.5)->guid(),
                       build.cue(track, 3.0, 5.0, "Five layer", {"ref"}, 0.5)->guid(),
                       build.cue(track, 6.0, 8.0, "Eight", {}, 0.5)->guid()};
        // The shared "{SEQ}" is what ties this track to the main one. Its cue 5 stands at 2 s
        // instead of 3 s, so it can be matched by number but not by time.
        auto* sibling = build.cueList(TrackType::CueList, "Main in TC 2", "{SEQ}");
        built.sibling = sibling->guid();
        build.cue(sibling, 2.0, 5.0, "Five");
    };
}

// Two commands on a track without a console sequence: item 0 targets cue 3 at 1 s, item 1 is an
// "Off" with number 0 at 2 s. The same lifetime rule for `built` applies as for the cue list.
RollbackHarness::Setup commandList(Built& built)
{
    return [&built](sim::SimReaper& sim)
    {
        ProjectBuilder build(sim);
        auto* track = build.cueList(TrackType::Command, "Commands");
        built.track = track->guid();
        built.items = {build.cue(track, 1.0, 3.0, "Goto Cue 3")->guid(),
                       build.cue(track, 2.0, 0.0, "Off")->guid()};
    };
}

// Every failed refusal's message and undo label, each distinct pair once. Every cue write, refused or
// not, keeps the cue writes' undo flags.
using Outcomes = std::set<std::pair<std::string, std::string>>;

// Collects into a set, so many refusals that end alike count once. Comparing the whole set for
// equality means that an unexpected message or label fails a test just as a missing one does.
Outcomes failedOutcomes(const RollbackHarness& harness)
{
    // The flags are written as a literal and not taken from the writer's constant, so a changed
    // constant shows up here as a failure.
    EXPECT_EQ(harness.cleanUndoFlags(), 12);
    Outcomes outcomes;
    for (const auto& refusal : harness.refusals())
    {
        // Checked before the result is looked at, so refusals the write coped with are held to the
        // same flags as failed ones. The refused call is printed to tell which one broke the rule.
        EXPECT_EQ(refusal.undoFlags, 12) << refusal.call;
        // A write that coped has ok set and adds nothing. The set therefore describes failures
        // alone, and harness.verify is left to judge the rest.
        if (!refusal.result.ok)
            outcomes.emplace(refusal.result.message, refusal.undoLabel);
    }
    return outcomes;
}

// Owns the GUIDs that setup and write share. The write lambdas capture `this` and read `built`
// when called, because the GUIDs do not exist yet when the lambdas are made. The fixture outlives
// the harness, which is local to each test body.
class CueWriterRollbackTest : public ::testing::Test
{
protected:
    Built built;
};

// Shared by the metadata edits and the console move: they fail with the same message and differ in
// their undo label.
const std::string restoredEdit = "REAPER rejected part of the cue update; changes restored";
} // namespace

// Two endings are expected. A refused media item leaves nothing to take back and ends as failed,
// while a refusal after the item exists has to restore the project and ends as rolled back.
TEST_F(CueWriterRollbackTest, CreateCue)
{
    RollbackHarness harness(cueList(built),
                            [this](const ReaperApi& api)
                            {
                                // Number 6 at 4.5 s lies between cue 5 at 3 s and cue 8 at 6 s, so
                                // it is used as requested and no number notice comes into play.
                                return CueWriter(api).createCue(built.track, "New", 6.0, 1.0, 4.5, 0.25,
                                                                nullptr, {"verse"}, std::nullopt);
                            });
    harness.verify("TVRN: Create cue");
    EXPECT_EQ(
        failedOutcomes(harness),
        (Outcomes{{"REAPER could not create the media item", "TVRN: Create cue (failed)"},
                  {"Cue creation failed; partial changes were restored", "TVRN: Create cue (rolled back)"}}));
}

// The Command-track path of creation, with neither name nor number given, placed at 1.5 s between
// the two existing commands. The failures must read the same as on a cue list.
TEST_F(CueWriterRollbackTest, CreateCommandCue)
{
    RollbackHarness harness(commandList(built),
                            [this](const ReaperApi& api)
                            {
                                return CueWriter(api).createCue(built.track, "", std::nullopt, std::nullopt,
                                                                1.5, 1.0, nullptr, {}, std::nullopt);
                            });
    harness.verify("TVRN: Create cue");
    EXPECT_EQ(
        failedOutcomes(harness),
        (Outcomes{{"REAPER could not create the media item", "TVRN: Create cue (failed)"},
                  {"Cue creation failed; partial changes were restored", "TVRN: Create cue (rolled back)"}}));
}

// The edit with the widest reach: going from 5 to 6 also touches the layered cue and the sibling
// track's cue 5, and chaining changes lengths, such as cue 1 from 0.5 s to 2 s. A refusal among
// these must undo the whole edit.
TEST_F(CueWriterRollbackTest, EditCueWithMirrorsAndChainedLengths)
{
    RollbackHarness harness(cueList(built),
                            [this](const ReaperApi& api)
                            {
                                // After the name come number 6, fade 2 and duration 4. The number
                                // stays below cue 8, so it fits, and the given tag list adds a tag
                                // change to the writes that can be refused.
                                return CueWriter(api).editCue(built.track, built.items[1], "Six", 6.0, 2.0,
                                                              4.0, std::vector<std::string>{"chorus"});
                            });
    harness.verify("TVRN: Edit cue metadata");
    EXPECT_EQ(failedOutcomes(harness), (Outcomes{{restoredEdit, "TVRN: Edit cue metadata (rolled back)"}}));
}

TEST_F(CueWriterRollbackTest, EditCueIntoACollision)
{
    // The new reference's "ref" tag is written after the edit and repaired by the reconciliation pass
    // when REAPER refuses it, so those writes may fail without undoing the edit.
    RollbackHarness harness(cueList(built),
                            [this](const ReaperApi& api)
                            {
                                return CueWriter(api).editCue(built.track, built.items[0], "One", 5.0,
                                                              std::nullopt, std::nullopt, std::nullopt);
                            });
    // Cue 5 at 3 s becomes the reference.
    harness.ignoring({"GetSetMediaItemInfo_String", "", {built.items[1]}, ""});
    harness.ignoring({"SetProjExtState", "", {built.items[1]}, ""});
    harness.verify("TVRN: Edit cue metadata");
    EXPECT_EQ(failedOutcomes(harness), (Outcomes{{restoredEdit, "TVRN: Edit cue metadata (rolled back)"}}));
}

// Cue 8 moves from 6 s to 5.5 s, still behind the cues at 3 s, so its number can stay. Position,
// name and fade belong to one write, and a refusal of one must bring the others back too.
TEST_F(CueWriterRollbackTest, TakeConsoleCueWithATimeShift)
{
    RollbackHarness harness(
        cueList(built), [this](const ReaperApi& api)
        { return CueWriter(api).takeConsoleCue(built.items[3], "Console eight", 3.0, -0.5); });
    harness.verify("TVRN: Move cue to the console's time");
    EXPECT_EQ(failedOutcomes(harness),
              (Outcomes{{restoredEdit, "TVRN: Move cue to the console's time (rolled back)"}}));
}

// Two endings again: a refusal of the requested length itself is a plain failure, whereas a
// refusal in the rest of the update needs a rollback. Cue 8 is the last cue, so no later start
// overrides its 2 s.
TEST_F(CueWriterRollbackTest, SetCueDuration)
{
    RollbackHarness harness(cueList(built), [this](const ReaperApi& api)
                            { return CueWriter(api).setCueDuration(built.track, built.items[3], 2.0); });
    harness.verify("TVRN: Set cue length");
    EXPECT_EQ(failedOutcomes(harness),
              (Outcomes{{"REAPER rejected the new cue length", "TVRN: Set cue length (failed)"},
                        {"REAPER rejected part of the cue length update; changes restored",
                         "TVRN: Set cue length (rolled back)"}}));
}

// One write over both commands. Its one failed ending is the rolled-back one, so a refusal at the
// second item must also restore the first.
TEST_F(CueWriterRollbackTest, SetCueCommand)
{
    // Only the token is set in the patch, so the request concerns the action and names no new
    // target.
    commands::Patch patch;
    patch.token = "Top";
    RollbackHarness harness(commandList(built), [this, patch](const ReaperApi& api)
                            { return CueWriter(api).setCueCommand(built.track, built.items, patch); });
    harness.verify("TVRN: Set command action");
    EXPECT_EQ(failedOutcomes(harness),
              (Outcomes{{"REAPER rejected part of the action update; changes restored",
                         "TVRN: Set command action (rolled back)"}}));
}

// Stores a complete command on a single item, the former "Off". Unlike the patch over several
// items, its one expected ending is the failed label.
TEST_F(CueWriterRollbackTest, StoreCueCommand)
{
    CueCommand command;
    command.token = "Load";
    // The flag accompanies the value: the command says separately that it has a target and which
    // cue that is.
    command.hasTargetCue = true;
    command.targetCue = 2.0;
    RollbackHarness harness(commandList(built), [this, command](const ReaperApi& api)
                            { return CueWriter(api).storeCueCommand(built.track, built.items[1], command); });
    harness.verify("TVRN: Set command action");
    EXPECT_EQ(failedOutcomes(harness),
              (Outcomes{{"REAPER rejected the new action", "TVRN: Set command action (failed)"}}));
}

// The set has a single pair, so a refused change other than the deletion itself must not make the
// write fail.
TEST_F(CueWriterRollbackTest, DeleteCue)
{
    RollbackHarness harness(cueList(built), [this](const ReaperApi& api)
                            { return CueWriter(api).deleteCue(built.track, built.items[3]); });
    harness.verify("TVRN: Delete cue");
    EXPECT_EQ(failedOutcomes(harness),
              (Outcomes{{"REAPER rejected cue deletion", "TVRN: Delete cue (failed)"}}));
}

TEST_F(CueWriterRollbackTest, RenumberCuesInARange)
{
    CueWriter::RenumberScope scope;
    // The scope is a timeline position, not a cue number: cue 1 at 1 s stays out, and numbering
    // begins with 10 at the cue 5 standing at 3 s.
    scope.from = 2.0;
    RollbackHarness harness(cueList(built), [this, scope](const ReaperApi& api)
                            { return CueWriter(api).renumberCues(built.track, 10.0, 10.0, scope); });
    harness.verify("TVRN: Renumber cues");
    EXPECT_EQ(failedOutcomes(harness), (Outcomes{{"REAPER rejected part of the renumbering; changes restored",
                                                  "TVRN: Renumber cues (rolled back)"}}));
}

// Whole-track renumbering takes a start number and no step or scope. From 101 the cue at 1 s
// becomes 101 and the cue 5 at 3 s becomes 102, and a refusal between them must give back the old
// numbers.
TEST_F(CueWriterRollbackTest, RenumberCuesOnTrack)
{
    RollbackHarness harness(cueList(built), [this](const ReaperApi& api)
                            { return CueWriter(api).renumberCuesOnTrack(built.track, 101.0); });
    harness.verify("TVRN: Renumber cues");
    EXPECT_EQ(failedOutcomes(harness), (Outcomes{{"REAPER rejected part of the renumbering; changes restored",
                                                  "TVRN: Renumber cues (rolled back)"}}));
}
} // namespace tvrn::testing
