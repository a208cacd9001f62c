/*
 * Checks the two ways a cue's action is written on a command track: a patch applied to several
 * cues at once, and one command stored on or cleared from a single cue. The shared set-up makes
 * one command track with two cues, and the tests compare result messages, stored records, object
 * copies, labels and undo steps. Refused writes are checked by taking an image of the project
 * before the call and comparing it afterwards.
 */
#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;
using Text = std::optional<std::string>;

class CueWriterCommandsTest : public SimFixture
{
protected:
    void SetUp() override
    {
        track = build.cueList(TrackType::Command, "Commands");
        gotoCue = build.cue(track, 1.0, 3.0, "Goto Cue 3");
        offCue = build.cue(track, 2.0, 0.0, "Off");
    }

    // Reads the command back out of the stored record, so the checks see what was written and not
    // what was passed in.
    std::optional<CueCommand> storedCommand(sim::SimItem* item) { return build.storedCue(item).command; }

    CueWriter writer{api};
    sim::SimTrack* track = nullptr;
    sim::SimItem* gotoCue = nullptr;
    sim::SimItem* offCue = nullptr;
};
} // namespace

TEST_F(CueWriterCommandsTest, APatchSetsTheActionOfEveryNamedCue)
{
    commands::Patch patch;
    patch.token = "Top";
    // The unknown GUID stands between two good ones on purpose: it is skipped, and the cue after
    // it still gets the action.
    const auto result =
        writer.setCueCommand(track->guid(), {gotoCue->guid(), "{MISSING}", offCue->guid()}, patch);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Action updated");
    for (auto* item : {gotoCue, offCue})
    {
        const auto command = storedCommand(item);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->token, Text("Top"));
        EXPECT_EQ(item->string(legacy::objectCopyKey), build.cueRecord(item));
    }
    EXPECT_EQ(build.storedCue(gotoCue).name, "Goto Cue 3") << "a name of its own is kept";
    // The second line of the label is blank although the cue's number is 3; on a cue list that
    // line reads like "[Cue: 5]".
    EXPECT_EQ(gotoCue->string("P_NOTES"), "Goto Cue 3\n \n ");
    // Two cues changed, yet there is one undo step for the whole patch.
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Set command action"});
}

TEST_F(CueWriterCommandsTest, PatchesNeedACommandTrackAndCuesWithRecords)
{
    auto* lights = build.cueList();
    // This cue has a record, so only the type of its track can be the reason for the refusal.
    auto* lightCue = build.cue(lights, 1.0, 1.0);
    // An item on the right track but without a record. Together with a missing GUID it leaves the
    // patch nothing to change, which is a failure and not an empty success.
    auto* bare = build.item(track, 5.0, 1.0);
    commands::Patch patch;
    patch.token = "Top";
    const auto before = projectImage(sim.activeProject());
    EXPECT_EQ(writer.setCueCommand(lights->guid(), {lightCue->guid()}, patch).message,
              "Only items on a command track have an action");
    EXPECT_EQ(writer.setCueCommand(track->guid(), {bare->guid(), "{MISSING}"}, patch).message,
              "No item with TVRN metadata to change");
    EXPECT_EQ(writer.setCueCommand("{MISSING}", {gotoCue->guid()}, patch).message,
              "Selected REAPER track no longer exists");
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    EXPECT_TRUE(undoLabels(sim).empty());
}

TEST_F(CueWriterCommandsTest, StoringACommandReplacesOrClearsItInPlace)
{
    // Replaces the builder's record with one holding a stale guid, an extra property inside the
    // command and a gma3Sync block, to show what the write drops and what it carries over.
    build.record(legacy::cuesSection, offCue->guid(),
                 R"({"name": "Off", "cueNumber": 0, "guid": "{OLD}", "command": {"token": "Off", "extra": 1},
                     "gma3Sync": {"events": {}}})");
    const auto notes = offCue->string("P_NOTES");
    CueCommand load;
    load.token = "Load";
    load.hasTargetCue = true;
    load.targetCue = 2.0;
    const auto stored = writer.storeCueCommand(track->guid(), offCue->guid(), load);
    EXPECT_TRUE(stored.ok);
    EXPECT_EQ(stored.message, "Action stored");
    auto record = legacy::parseObject(build.cueRecord(offCue));
    ASSERT_TRUE(record);
    const auto command = legacy::commandProperty(*record);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->token, Text("Load"));
    EXPECT_EQ(command->targetCue, Opt(2.0));
    // The command object is replaced whole and not merged, so "extra" goes, while gma3Sync beside
    // it stays.
    EXPECT_FALSE(legacy::objectProperty(*record, "command").getDynamicObject()->hasProperty("extra"));
    EXPECT_FALSE(record->getDynamicObject()->hasProperty("guid"));
    EXPECT_TRUE(record->getDynamicObject()->hasProperty("gma3Sync"));
    EXPECT_EQ(offCue->string(legacy::objectCopyKey), build.cueRecord(offCue));
    EXPECT_EQ(offCue->string("P_NOTES"), notes) << "the label is not rewritten";

    // Passing no command removes the property itself; no empty command object is left in the
    // record.
    ASSERT_TRUE(writer.storeCueCommand(track->guid(), offCue->guid(), std::nullopt).ok);
    record = legacy::parseObject(build.cueRecord(offCue));
    EXPECT_FALSE(record->getDynamicObject()->hasProperty("command"));
    EXPECT_EQ(undoLabels(sim),
              (std::vector<std::string>{"TVRN: Set command action", "TVRN: Set command action"}));
}

TEST_F(CueWriterCommandsTest, StoringOnAnotherTrackTypeFailsWithoutAnUndoStep)
{
    auto* flash = build.cueList(TrackType::Flash, "Flash");
    auto* hit = build.cue(flash, 1.0, 0.0);
    auto* bare = build.item(track, 5.0, 1.0);
    const auto before = projectImage(sim.activeProject());

    const auto notCommand = writer.storeCueCommand(flash->guid(), hit->guid(), CueCommand{});
    EXPECT_FALSE(notCommand.ok);
    EXPECT_EQ(notCommand.message, "Not a command track");
    EXPECT_EQ(writer.storeCueCommand(track->guid(), bare->guid(), CueCommand{}).message,
              "Selected item has no valid TVRN metadata");
    // The item exists, but on the flash track. It is looked up on the track that was passed, so
    // the answer is the same as for an item that is gone.
    EXPECT_EQ(writer.storeCueCommand(track->guid(), hit->guid(), CueCommand{}).message,
              "Selected REAPER item no longer exists");
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    // All three refusals are decided before an undo block is opened.
    EXPECT_EQ(sim.calls().count("Undo_BeginBlock2"), 0);
}

TEST_F(CueWriterCommandsTest, ARefusedStoreChangesNothingAndClosesTheFailedBlock)
{
    const auto before = projectImage(sim.activeProject());
    // The write needs both calls, one for the strings on the item and one for the central record.
    // Whichever is refused, the other must not leave a change behind.
    for (const auto* refused : {"GetSetMediaItemInfo_String", "SetProjExtState"})
    {
        SCOPED_TRACE(refused);
        sim.faults().clear();
        sim.refuse(refused);
        CueCommand top;
        top.token = "Top";
        const auto result = writer.storeCueCommand(track->guid(), gotoCue->guid(), top);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "REAPER rejected the new action");
        // The block is already open when REAPER refuses, so it is closed under the failed label.
        // The list grows with each pass, hence the last entry.
        EXPECT_EQ(undoLabels(sim).back(), "TVRN: Set command action (failed)");
        sim.faults().clear();
        EXPECT_EQ(projectImage(sim.activeProject()), before);
    }
}
} // namespace tvrn::testing
