/*
 * Checks WriteTransaction, which opens an undo block, remembers old values as they are
 * overwritten, and closes the block through commit, rollBack, refuse, abandon or its destructor. A
 * test writes through it to a simulated project, ends it, and compares the project, the result and
 * the label and flags of the undo state. Since the first touch of a value decides what comes back,
 * repeated writes and savepoints still unwind to the start. The flags are REAPER's undo bits: 1
 * for track settings, 2 for effects, 4 for items and 8 for miscellaneous project state.
 */
#include "writers/WriteTransaction.h"

#include "model/LegacySchema.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"
#include "writers/TrackStyle.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvrn
{
namespace
{
class WriteTransactionTest : public testing::SimFixture
{
protected:
    // Label and flags are joined into one text, so a block named "TVRN: Delete cue" that is closed
    // with 8 reads "TVRN: Delete cue 8" and a single comparison covers both.
    std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        for (const auto* state : sim.undo().history(build.project()).states())
            out.push_back(state->label + " " + std::to_string(state->flags));
        return out;
    }
    ReaProject* project() { return build.project().handle(); }
};
} // namespace

TEST_F(WriteTransactionTest, CommitClosesTheBlockAfterMarkingTheProjectDirty)
{
    auto* t = build.track("T");
    auto* item = build.item(t, 1, 2);
    WriteTransaction write(api, project(), "TVRN: Edit cue metadata", 12);
    write.setItemValue(item->handle(), "D_LENGTH", 4);
    // Drops the calls made by the constructor and the write above, so that the list compared below
    // holds only what commit does.
    sim.calls().clear();
    const auto result = write.commit("Cue updated", WriteResult::cueNumberChanged);

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Cue updated");
    EXPECT_EQ(result.notice, WriteResult::cueNumberChanged);
    EXPECT_EQ(labels(), std::vector<std::string>{"TVRN: Edit cue metadata 12"});
    EXPECT_TRUE(build.project().isDirty());
    std::vector<std::string> names;
    for (const auto& call : sim.calls().all())
        names.push_back(call.name);
    // The order matters, not just the set of calls: the project is marked dirty while the block is
    // still open, and the track list and arrange view are refreshed after it has closed.
    EXPECT_EQ(names, (std::vector<std::string>{"MarkProjectDirty", "Undo_EndBlock2",
                                               "TrackList_AdjustWindows", "UpdateArrange"}));
    EXPECT_EQ(item->length(), 4);
}

TEST_F(WriteTransactionTest, AHeaderSlotChangeIsUndoneOnlyUnderTheEffectsFlag)
{
    auto* t = build.track("Lights");
    const int fx = t->addEffect(detail::headerEffectName);
    // Looks the effect up anew on each call, because an undo may have replaced the objects that an
    // earlier reference pointed to.
    const auto slot = [&] { return t->effect(fx)->params[0]; };

    // The write scope adds the effects flag for the slot: the undo restores it.
    {
        WriteTransaction write(api, project(), "TVRN: Edit sequence metadata",
                               UNDO_STATE_TRACKCFG | UNDO_STATE_MISCCFG);
        EXPECT_TRUE(write.setTrackFxParameter(t->handle(), fx, 0, 7.0));
        EXPECT_TRUE(write.commit("Sequence metadata updated").ok);
    }
    // The block was opened with 1 + 8 = 9, and the write to the effect parameter adds 2, which
    // makes 11.
    EXPECT_EQ(labels().back(), "TVRN: Edit sequence metadata 11");
    ASSERT_TRUE(api.undoLastAction(project()));
    EXPECT_EQ(slot(), 0.0);

    // Flags that name no effects: REAPER's undo does not bring the slot back.
    api.beginUndo(project());
    // Goes straight to the API, past the transaction, so nothing adds the effects bit and the
    // block closes with 9.
    api.setTrackFxParameter(t->handle(), fx, 0, 3.0);
    api.endUndo(project(), "TVRN: Edit sequence metadata", UNDO_STATE_TRACKCFG | UNDO_STATE_MISCCFG);
    ASSERT_TRUE(api.undoLastAction(project()));
    EXPECT_EQ(slot(), 3.0);
}

TEST_F(WriteTransactionTest, DeletingTheOnlyRecordOfASectionSucceeds)
{
    // REAPER answers the size left in the section, 0 after its last key: the record reads back empty.
    for (const char* section :
         {legacy::timecodesSection, legacy::tracksSection, legacy::cuesSection, legacy::deletedTracksSection,
          legacy::deletedTimecodesSection, "ZOLV_Tavrin_Preferences", legacy::projectSection})
    {
        SCOPED_TRACE(section);
        build.record(section, "{ONLY}", "{}");
        WriteTransaction write(api, project(), "TVRN: Delete", UNDO_STATE_MISCCFG);
        // Writing empty text deletes the key. The 0 that REAPER answers for a section that is now
        // empty must not be taken for a refusal.
        EXPECT_TRUE(write.setRecord(section, "{ONLY}", ""));
        EXPECT_FALSE(write.failed());
        EXPECT_TRUE(write.commit("Deleted").ok);
        EXPECT_TRUE(build.project().extState().keys(section).empty());
    }
}

TEST_F(WriteTransactionTest, ARecordWithoutAKeyIsRefusedAndTheSectionKept)
{
    // An empty key would make REAPER delete every record of the section.
    build.record(legacy::cuesSection, "{KEPT}", "{}");
    WriteTransaction write(api, project(), "TVRN: Edit cue metadata", UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG);
    EXPECT_FALSE(write.setRecord(legacy::cuesSection, "", "{}"));
    // The refusal marks the whole transaction as failed, so a caller that ignores the answer of
    // setRecord can still find out before it commits.
    EXPECT_TRUE(write.failed());
    write.rollBack("restored");
    EXPECT_EQ(build.record(legacy::cuesSection, "{KEPT}"), "{}");
}

TEST_F(WriteTransactionTest, ANewRecordUnderAKeyTheProjectHoldsFailsAndLeavesThatRecordAlone)
{
    build.record(legacy::timecodesSection, "{ENCORE}", R"({"name": "Encore"})");
    const auto before = testing::projectImage(build.project());
    WriteTransaction write(api, project(), "TVRN: Create timecode", UNDO_STATE_MISCCFG);
    // Announces the key as new. The project already holds it, so the transaction fails at this
    // point, before anything is written.
    write.createdRecord(legacy::timecodesSection, "{ENCORE}");
    EXPECT_TRUE(write.failed());
    // The key stays barred after the failed announcement. Were the write let through, it would
    // replace a record that belongs to another timecode.
    EXPECT_FALSE(write.setRecord(legacy::timecodesSection, "{ENCORE}", R"({"name": "New"})"));
    EXPECT_EQ(build.record(legacy::timecodesSection, "{ENCORE}"), R"({"name": "Encore"})");
    const auto result = write.rollBack("Timecode creation failed; partial changes were restored");

    EXPECT_FALSE(result.ok);
    // The reason for the failure is added in brackets after the caller's own message.
    EXPECT_EQ(result.message, "Timecode creation failed; partial changes were restored (the project already "
                              "holds a record under the key {ENCORE})");
    EXPECT_EQ(testing::projectImage(build.project()), before);
}

// A write on a background tab: its records go to and come back on that tab, never the active one.
TEST_F(WriteTransactionTest, RecordsAreWrittenAndRolledBackOnTheProjectOfTheUndoBlock)
{
    auto& background = sim.projects().add("/tmp/background.RPP", false);
    background.extState().set(legacy::cuesSection, "{OLD}", "old");
    {
        WriteTransaction write(api, background.handle(), "TVRN: Edit cue metadata", UNDO_STATE_MISCCFG);
        EXPECT_TRUE(write.setRecord(legacy::cuesSection, "{OLD}", "new"));
        // The record has been touched twice by now, from "old" to "new" to gone. The rollback
        // returns to "old", the text before the first touch.
        EXPECT_TRUE(write.removeRecord(legacy::cuesSection, "{OLD}"));
        write.createdRecord(legacy::cuesSection, "{MADE}");
        EXPECT_TRUE(write.setRecord(legacy::cuesSection, "{MADE}", "made"));
        EXPECT_EQ(background.extState().get(legacy::cuesSection, "{MADE}"), "made");
        EXPECT_FALSE(build.project().extState().get(legacy::cuesSection, "{MADE}"));
        // Reports a step that went wrong, as a writer would before it rolls back.
        write.keep(false);
        write.rollBack("restored");
    }
    EXPECT_EQ(background.extState().get(legacy::cuesSection, "{OLD}"), "old");
    EXPECT_FALSE(background.extState().get(legacy::cuesSection, "{MADE}"));
    // The active project has gained no section at all, neither from the writes nor from the
    // rollback.
    EXPECT_TRUE(build.project().extState().sections().empty());
}

TEST_F(WriteTransactionTest, RollBackWritesTheOldValuesBackAndRemovesWhatWasMade)
{
    auto* t = build.recordedTrack("Old name", R"({"type": 1})");
    auto* item = build.recordedCue(t, 1, 2, R"({"name": "Old"})");
    item->setString("P_NOTES", "Old\n \n ");
    build.record(legacy::cuesSection, "{OTHER}", "kept");
    const auto before = testing::projectImage(build.project());

    WriteTransaction write(api, project(), "TVRN: Create cue", 12);
    // The chunk and the effects are remembered before any write, so that they hold the old state.
    write.rememberItemChunk(item->handle());
    write.rememberTrackEffects(t->handle());
    write.setItemValue(item->handle(), "D_LENGTH", 9);
    // A second write to the same value must not replace the remembered length of 2 with 9.
    write.setItemValue(item->handle(), "D_LENGTH", 10);
    write.setCueRecordAndLabel(item->handle(), item->guid(), "{}", "New");
    write.setTrackString(t->handle(), "P_NAME", "New name");
    // No record has this key yet, so the rollback has to remove it; the image compared at the end
    // would show a leftover.
    write.setRecord(legacy::cuesSection, "{ABSENT}", "{}");
    ASSERT_TRUE(sim.installPlugin("VST3", "Added"));
    // The effect is added past the transaction. It can be taken off again only because the track's
    // effects were remembered above. The answer is the index of the effect, so 0 is a success.
    ASSERT_GE(api.trackFxByName(t->handle(), "Added", 1), 0);
    auto* made = write.addItem(t->handle());
    ASSERT_NE(made, nullptr);
    write.setItemValue(made, "D_LENGTH", 2);
    write.setRecord(legacy::cuesSection, api.itemGuid(made), "{}");
    // Announcing a key after this same transaction has written it is no clash, as the check of
    // failed() below shows. A clash needs a record that was there before.
    write.createdRecord(legacy::cuesSection, api.itemGuid(made));
    auto* madeTrack = api.insertTrackAtEnd(project());
    // The track was inserted through the API, so the transaction has to be told about it in order
    // to delete it on rollback.
    write.createdTrack(madeTrack);
    EXPECT_FALSE(write.failed());
    // keep hands back the success it is given and notes a false one, so a writer can wrap a call
    // in it and go on.
    EXPECT_FALSE(write.keep(false));
    EXPECT_TRUE(write.failed());
    const auto result = write.rollBack("Cue creation failed; partial changes were restored");

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Cue creation failed; partial changes were restored");
    EXPECT_EQ(testing::projectImage(build.project()), before);
    // The effects were remembered: the state keeps them too.
    EXPECT_EQ(labels(), std::vector<std::string>{"TVRN: Create cue (rolled back) 14"});
    // A rollback leaves the project as it was, so it does not mark it as changed.
    EXPECT_EQ(sim.calls().count("MarkProjectDirty"), 0);
}

TEST_F(WriteTransactionTest, ARecordIsRestoredToTheTextTheWriterRead)
{
    auto* t = build.track("T");
    auto* item = build.item(t, 0, 1);
    build.record(legacy::cuesSection, item->guid(), "garbled");
    item->setString(legacy::objectCopyKey, R"({"name": "copy"})");

    WriteTransaction write(api, project(), "TVRN: Edit cue metadata", 12);
    // Gives the text to go back to instead of letting the transaction read it from the project. It
    // has to come before setRecord, whose own first touch would otherwise remember "garbled".
    write.rememberRecord(legacy::cuesSection, item->guid(), R"({"name": "copy"})");
    write.setRecord(legacy::cuesSection, item->guid(), R"({"name": "new"})");
    write.rollBack("REAPER rejected part of the cue update; changes restored");
    EXPECT_EQ(build.record(legacy::cuesSection, item->guid()), R"({"name": "copy"})");
}

TEST_F(WriteTransactionTest, RefusalClosesWithTheFailedFormAndPutsBackWhatWasTouched)
{
    auto* t = build.track("T");
    auto* item = build.item(t, 0, 1);
    WriteTransaction write(api, project(), "TVRN: Delete cue", 12);
    write.setItemString(item->handle(), "P_NOTES", "changed");
    // Replaces the flags given at the start, 12, instead of adding to them; the label below ends
    // in 8.
    write.setFlags(8);
    const auto result = write.refuse("REAPER rejected cue deletion");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "REAPER rejected cue deletion");
    // refuse puts the old values back as rollBack does, but the undo state is marked "(failed)"
    // and not "(rolled back)".
    EXPECT_EQ(labels(), std::vector<std::string>{"TVRN: Delete cue (failed) 8"});
    EXPECT_EQ(item->string("P_NOTES"), "");
}

TEST_F(WriteTransactionTest, OnlyTheFirstTouchOfAValueIsRemembered)
{
    auto* t = build.track("T");
    auto* item = build.item(t, 0, 1);
    WriteTransaction write(api, project(), "TVRN: Set cue length", 12);
    write.setItemValue(item->handle(), "D_LENGTH", 2);
    // Comes too late to count: the length of 1 was remembered by the write above, and the current
    // 2 must not take its place.
    write.rememberItemValue(item->handle(), "D_LENGTH");
    write.setItemValue(item->handle(), "D_LENGTH", 3);
    sim.calls().clear();
    write.rollBack("restored");
    // One value touched three times is written back once, straight to 1 and not through 2.
    EXPECT_EQ(sim.calls().count("SetMediaItemInfo_Value"), 1);
    EXPECT_EQ(item->length(), 1);
}

TEST_F(WriteTransactionTest, ABlockLeftOpenIsRestoredAndClosed)
{
    auto* t = build.track("T");
    auto* item = build.item(t, 0, 1);
    const auto escape = [&]
    {
        WriteTransaction write(api, project(), "TVRN: Set cue length", 12);
        write.setItemValue(item->handle(), "D_LENGTH", 5);
        // Leaves the scope without commit or rollBack, so only the destructor can restore the
        // length and close the block.
        throw std::runtime_error("escaped");
    };
    EXPECT_THROW(escape(), std::runtime_error);
    EXPECT_EQ(item->length(), 1);
    EXPECT_EQ(labels(), std::vector<std::string>{"TVRN: Set cue length (rolled back) 12"});
    // A block left open would take in whatever is done to the project next.
    EXPECT_EQ(sim.undo().history(build.project()).blockDepth(), 0);
}

TEST_F(WriteTransactionTest, ASavepointPutsBackOneObjectAndTheWriteGoesOn)
{
    auto* t = build.track("T");
    auto* first = build.item(t, 0, 1);
    auto* second = build.item(t, 2, 1);
    const auto before = testing::projectImage(build.project());

    WriteTransaction write(api, project(), "TVRN: Renumber cue list numbers", 9);
    write.setItemValue(first->handle(), "D_LENGTH", 2);
    // From here on first touches are counted afresh: the length of 2 is remembered for this point,
    // while the 1 from before stays on record for a full rollback.
    const auto point = write.savepoint();
    write.setItemValue(first->handle(), "D_LENGTH", 3);
    write.setItemValue(second->handle(), "D_LENGTH", 4);
    auto* made = write.addItem(t->handle());
    ASSERT_NE(made, nullptr);
    write.createdRecord(legacy::cuesSection, "{MADE}");
    write.setRecord(legacy::cuesSection, "{MADE}", "{}");
    write.keep(false);
    // Undoes everything since the savepoint, the new item and record included, and clears the
    // failure that keep(false) noted, so the write can go on.
    write.rollBackTo(point);

    EXPECT_FALSE(write.failed());
    EXPECT_EQ(first->length(), 2) << "as it was at the savepoint";
    EXPECT_EQ(second->length(), 1);
    EXPECT_EQ(t->itemCount(), 2);
    EXPECT_EQ(build.record(legacy::cuesSection, "{MADE}"), "");
    // The full rollback still reaches past the savepoint: first goes from 2 to 1.
    write.rollBack("restored");
    EXPECT_EQ(testing::projectImage(build.project()), before)
        << "a value remembered twice ends at its oldest";
}

TEST_F(WriteTransactionTest, ARemovedRecordCountsWhenItReadsBackEmpty)
{
    build.record(legacy::tracksSection, "{ONLY}", "{}");
    build.record(legacy::cuesSection, "{KEPT}", "{}");
    WriteTransaction write(api, project(), "TVRN: Delete sequence track", 13);
    EXPECT_TRUE(write.removeRecord(legacy::tracksSection, "{ONLY}")) << "the section's last key";
    // Removing a key that is not there succeeds, since what counts is that it reads back empty.
    EXPECT_TRUE(write.removeRecord(legacy::tracksSection, "{ABSENT}"));
    // The simulated REAPER now refuses to change this one key, so the record is still there when
    // it is read back.
    sim.refuse("SetProjExtState", "{KEPT}");
    EXPECT_FALSE(write.removeRecord(legacy::cuesSection, "{KEPT}"));
    // abandon restores the record already removed, yet closes the block under its plain label,
    // without the suffix that refuse and rollBack add.
    write.abandon("REAPER refused part of the deletion; the track was kept");
    EXPECT_EQ(build.record(legacy::tracksSection, "{ONLY}"), "{}");
    EXPECT_EQ(labels(), std::vector<std::string>{"TVRN: Delete sequence track 13"});
}

TEST_F(WriteTransactionTest, TrackOrderAndDepthsComeBackAfterCreatedTracksGo)
{
    build.track("F", 1);
    auto* child = build.track("c", -1);
    auto* moved = build.track("m");
    const auto before = testing::projectImage(build.project());

    WriteTransaction write(api, project(), "TVRN: Edit sequence metadata", 9);
    auto* made = api.insertTrackAtEnd(project());
    write.createdTrack(made);
    api.setTrackString(made, "P_NAME", "new");
    // The order is remembered with the new track already in it, so the rollback has to cope with a
    // remembered track that is itself about to go.
    write.rememberTrackOrder();
    // The -1 on c closed the folder F. With 0 the folder runs on and takes in the new track, which
    // is why the nesting below reads F { c new }.
    write.setTrackValue(child->handle(), "I_FOLDERDEPTH", 0);
    api.selectOnlyTrack(moved->handle());
    // Moves the selected track m to the front, so that the order changes as well as the depths.
    ASSERT_TRUE(api.reorderSelectedTracksBefore(0, 0));
    api.setTrackValue(moved->handle(), "I_FOLDERDEPTH", -1);
    ASSERT_EQ(testing::trackNesting(build.project()), "m F { c new }");
    write.rollBack("restored");
    EXPECT_EQ(testing::projectImage(build.project()), before);
}

TEST_F(WriteTransactionTest, MarkersMovedByDeletionAndAdditionComeBack)
{
    auto& markers = build.project().markers();
    build.marker(1, "One", 1);
    build.region(2, 4, "Verse", 1);
    const auto before = markers.all();

    WriteTransaction write(api, project(), "TVRN: Move markers", 8);
    // Deletes from the back. Taking index 0 first would shift the region from 1 to 0, and the
    // second call would miss it.
    EXPECT_TRUE(write.deleteMarker(1));
    EXPECT_TRUE(write.deleteMarker(0));
    EXPECT_TRUE(write.addMarker({true, 3, 5, "Verse", 1, 0}));
    sim.refuse("AddProjectMarker2");
    EXPECT_FALSE(write.addMarker({false, 2, 0, "One", 1, 0}));
    // The refusal has to be lifted before the rollback, which itself needs AddProjectMarker2 to
    // bring the deleted markers back.
    sim.faults().clear();
    write.rollBack("restored");
    // REAPER gives a marker added again a GUID of its own: only what the API can set comes back.
    const auto withoutGuids = [](std::vector<sim::Marker> list)
    {
        for (auto& m : list)
            m.guid.clear();
        return list;
    };
    EXPECT_EQ(withoutGuids(markers.all()), withoutGuids(before));
    EXPECT_EQ(labels(), std::vector<std::string>{"TVRN: Move markers (rolled back) 8"});
}

TEST_F(WriteTransactionTest, StaleHeaderSlotsAddTheEffectsBit)
{
    auto* first = build.track("A");
    auto* second = build.track("B");
    build.headerEffect(first);
    build.headerEffect(second);
    // Makes the slot of the second track stale. It is the only one that the first sync has to
    // correct.
    second->effect(0)->params[0] = 7;
    WriteTransaction write(api, project(), "TVRN: Create timecode", 9);
    EXPECT_EQ(write.syncHeaderSlots(), 1);
    // With the first track about to leave, the second moves up to index 0, so its slot changes
    // once more.
    EXPECT_EQ(write.syncHeaderSlots({first->handle()}), 1) << "a leaving track counts no index";
    EXPECT_EQ(second->effect(0)->params[0], 0);
    write.commit("done");
    EXPECT_EQ(labels(), std::vector<std::string>{"TVRN: Create timecode 11"});
}

// Values written as untouched are remembered as any others: what touches them after, what REAPER
// refuses among them, and a savepoint after them all end where the set... calls would end.
TEST_F(WriteTransactionTest, UntouchedCueValuesComeBackAsTheirFirstTouchLeftThem)
{
    using After = std::function<void(WriteTransaction&, MediaItem*, const std::string&)>;
    const auto again = [](WriteTransaction& write, MediaItem* item, const std::string& guid)
    { write.setCueRecordAndLabel(item, guid, R"({"name": "again"})", "again"); };
    // One round of the test: whether REAPER refuses the first label, what happens after the
    // untouched writes, and the label the first item should show just before the rollback.
    struct Case
    {
        const char* name;
        bool refuseFirstLabel;
        After after;
        const char* labelBeforeRollBack;
    };
    // If the first label is refused, the notes still read "one". After a rollback to the savepoint
    // they read "1", the text written before that point, and not the original "one".
    const std::vector<Case> cases = {
        {"nothing after", false, {}, "1"},
        {"REAPER refuses the first label", true, {}, "one"},
        {"touched again", false, again, "again"},
        {"touched again after a savepoint and rolled back to it", false,
         [again](WriteTransaction& write, MediaItem* item, const std::string& guid)
         {
             const auto point = write.savepoint();
             again(write, item, guid);
             write.keep(false);
             write.rollBackTo(point);
             EXPECT_FALSE(write.failed());
         },
         "1"},
    };
    // The rounds share these two items, so each one also relies on the rollback of the round
    // before having restored them fully.
    auto* t = build.track("T");
    auto* first = build.item(t, 0, 1);
    auto* second = build.item(t, 2, 1);
    first->setString(legacy::objectCopyKey, R"({"name": "one"})");
    first->setString("P_NOTES", "one");
    build.record(legacy::cuesSection, first->guid(), R"({"name": "one"})");
    second->setString(legacy::objectCopyKey, R"({"name": "two"})");
    const auto before = testing::projectImage(build.project());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.refuseFirstLabel)
            sim.refuse("GetSetMediaItemInfo_String", "P_NOTES", sim::RefuseMode::once);
        WriteTransaction write(api, project(), "TVRN: Renumber cues", 12);
        // The last two arguments are the old object copy and the old central record, which the
        // caller has already read. The second item passes an empty text for the record because it
        // has none.
        EXPECT_EQ(write.setUntouchedCueRecordAndLabel(first->handle(), first->guid(), R"({"name": "1"})", "1",
                                                      R"({"name": "one"})", R"({"name": "one"})"),
                  !c.refuseFirstLabel);
        EXPECT_EQ(build.record(legacy::cuesSection, first->guid()), R"({"name": "1"})")
            << "the record is written whatever REAPER answers for the label";
        // The second has no central record: a rollback removes the one written.
        EXPECT_TRUE(write.setUntouchedCueRecordAndLabel(second->handle(), second->guid(), R"({"name": "2"})",
                                                        "2", R"({"name": "two"})", ""));
        EXPECT_EQ(write.failed(), c.refuseFirstLabel);
        if (c.after)
            c.after(write, first->handle(), first->guid());
        EXPECT_EQ(first->string("P_NOTES"), c.labelBeforeRollBack);
        sim.calls().clear();
        write.rollBack("restored");
        // Two items with an object copy and a notes label each make four writes, however often the
        // values were touched. The central records go through another call and are not counted
        // here.
        EXPECT_EQ(sim.calls().count("GetSetMediaItemInfo_String"), 4) << "each value put back once";
        EXPECT_EQ(testing::projectImage(build.project()), before);
    }
}
} // namespace tvrn
