// One ghost item per timecode folder spanning its cues, nothing else on a timecode folder track, and
// the tombstone upkeep.

#include "writers/Reconciler.h"

#include "model/LegacySchema.h"
#include "support/ReconcilerFixture.h"

namespace tvrn::testing
{
namespace
{
// The helpers lay out timecodes, cue lists and folders. The tests then call the reconciler
// directly, mostly syncTimecodeGhosts alone, so the counts they compare belong to that one routine
// and not to a whole batch.
class ReconcilerGhostsTest : public ReconcilerFixture
{
protected:
    // Makes a timecode and returns its GUID. Nesting is done afterwards by a user drag of its
    // folder into the parent, so a nested timecode comes about as it would in REAPER.
    std::string timecode(const std::string& name, sim::SimTrack* parent = nullptr)
    {
        Timecode made;
        made.name = name;
        const auto guid = build.timecode(made);
        if (parent != nullptr)
            user.dragIntoFolder(build.folderOf(guid), parent);
        return guid;
    }

    // Adds a cue list whose record names the given timecode. An empty timecode together with a
    // parent gives a list that belongs to a timecode by its place in the folders alone, which the
    // nesting test needs.
    sim::SimTrack* list(const std::string& timecode, sim::SimTrack* parent = nullptr)
    {
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = "List";
        track.tc = timecode;
        return build.sequence(track, Stored::CentralAndCopy, parent);
    }

    // Picks out the ghosts in item order with the reconciler's own predicate. The order matters to
    // the test that expects the first of two ghosts to survive.
    std::vector<sim::SimItem*> ghosts(sim::SimTrack* folder)
    {
        std::vector<sim::SimItem*> found;
        for (int i = 0; i < folder->itemCount(); ++i)
            if (Reconciler::isTimecodeGhost(api, folder->item(i)->handle()))
                found.push_back(folder->item(i));
        return found;
    }
};
} // namespace

TEST_F(ReconcilerGhostsTest, ATimecodeFolderGetsOneLockedGhostSpanningItsCues)
{
    const auto show = timecode("Show");
    auto* folder = build.folderOf(show);
    // REAPER uses a custom colour only when the 0x1000000 bit is set, so the bit belongs to the
    // value the ghost has to take over from its folder.
    const int colour = api.nativeColorFromComponents(0xDE, 0x86, 0x2E) | 0x1000000;
    folder->setValue("I_CUSTOMCOLOR", colour);
    // The last argument is the item's length. The two cues cover 10 to 12 s and 30 to 31.5 s, on
    // two lists of the same timecode, so the ghost runs from 10 s for 21.5 s across the gap
    // between them.
    build.cue(list(show), 10.0, 1.0, "", {}, 2.0);
    auto* late = build.cue(list(show), 30.0, 1.0, "", {}, 1.5);
    const auto unnamed = timecode("");
    build.cue(list(unnamed), 1.0, 1.0);

    // Making a ghost and fitting it to its cues count as separate changes, hence four for the two
    // timecodes.
    EXPECT_EQ(reconciler.syncTimecodeGhosts(), 4) << "two made, two fitted";

    const auto made = ghosts(folder);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_DOUBLE_EQ(made[0]->position(), 10.0);
    EXPECT_DOUBLE_EQ(made[0]->length(), 21.5);
    EXPECT_EQ(*made[0]->value("C_LOCK"), 1.0);
    EXPECT_EQ(*made[0]->value("I_CUSTOMCOLOR"), colour);
    EXPECT_EQ(*made[0]->string("P_NOTES"), "Show");
    EXPECT_EQ(made[0]->takeCount(), 0);
    // A timecode without a name still needs a readable label, so its ghost falls back to
    // "Timecode".
    EXPECT_EQ(*ghosts(build.folderOf(unnamed))[0]->string("P_NOTES"), "Timecode");
    EXPECT_EQ(build.record(legacy::cuesSection, made[0]->guid()), "") << "a ghost has no record";

    // Within the tolerance nothing is written; beyond it the ghost follows.
    late->setValue("D_POSITION", 30.00005);
    // The cue moved by 0.00005 s, which is tolerated. Checking the changes as well as the returned
    // 0 proves that nothing was written, not merely that nothing was counted.
    EXPECT_EQ(changesOf([&] { EXPECT_EQ(reconciler.syncTimecodeGhosts(), 0); }), std::vector<std::string>{});
    late->setValue("D_POSITION", 30.001);
    EXPECT_EQ(reconciler.syncTimecodeGhosts(), 1);
    // A shift of 0.001 s is beyond the tolerance: 30.001 + 1.5 - 10 gives 21.501. The ghost found
    // earlier is read again, so it was stretched in place and not replaced.
    EXPECT_DOUBLE_EQ(made[0]->length(), 21.501);
}

// Three starting points for one pass: a timecode with two ghosts, one without cues, and one whose
// sole item has no length.
TEST_F(ReconcilerGhostsTest, GhostsComeAndGoWithWhatTheFolderHolds)
{
    const auto twice = timecode("Twice");
    auto* twiceFolder = build.folderOf(twice);
    build.cue(list(twice), 5.0, 1.0);
    auto* first = build.ghostItem(twiceFolder, 0.0, 1.0, "Twice");
    build.ghostItem(twiceFolder, 2.0, 1.0, "Twice");
    const auto empty = timecode("Empty");
    build.ghostItem(build.folderOf(empty), 0.0, 1.0, "Empty");
    const auto instant = timecode("Instant");
    // A bare item at 3 s with length 0. It is there to show that the presence of an item is not
    // enough; without extent there is no span for a ghost to cover.
    build.item(list(instant), 3.0, 0.0);
    build.ghostItem(build.folderOf(instant), 0.0, 1.0, "Instant");

    reconciler.syncTimecodeGhosts();

    // The pointers are compared, so the surviving ghost must be the very item made first. It is
    // then moved from 0 s to the cue at 5 s.
    EXPECT_EQ(ghosts(twiceFolder), std::vector<sim::SimItem*>{first}) << "the first in item order is kept";
    EXPECT_DOUBLE_EQ(first->position(), 5.0);
    EXPECT_TRUE(ghosts(build.folderOf(empty)).empty());
    EXPECT_TRUE(ghosts(build.folderOf(instant)).empty()) << "items of no extent span nothing";
}

TEST_F(ReconcilerGhostsTest, APlainFolderInsideWidensItsTimecodeANestedTimecodeHasItsOwn)
{
    const auto outer = timecode("Outer");
    auto* outerFolder = build.folderOf(outer);
    build.cue(list(outer), 10.0, 1.0);
    auto* plain = build.plainTrack("Plain", outerFolder);
    // This list names no timecode and sits in a plain folder inside the outer one. Its cue still
    // counts for the outer ghost, so the span follows the folder nesting and not what the list's
    // record says.
    build.cue(list("", plain), 50.0, 1.0);
    const auto inner = timecode("Inner", outerFolder);
    build.cue(list(inner, build.folderOf(inner)), 100.0, 1.0);

    reconciler.syncTimecodeGhosts();

    ASSERT_EQ(ghosts(outerFolder).size(), 1u);
    // Counting the inner cue at 100 s as well would give 91 s instead of 41 s.
    EXPECT_DOUBLE_EQ(ghosts(outerFolder)[0]->length(), 41.0)
        << "10 s to 51 s; the inner timecode's cue is its own";
    ASSERT_EQ(ghosts(build.folderOf(inner)).size(), 1u);
    EXPECT_DOUBLE_EQ(ghosts(build.folderOf(inner))[0]->position(), 100.0);
}

TEST_F(ReconcilerGhostsTest, AnythingElseOnATimecodeFolderGoesWithItsRecord)
{
    const auto show = timecode("Show");
    auto* folder = build.folderOf(show);
    auto* member = list(show);
    auto* cue = build.cue(member, 4.0, 1.0);
    // This ghost already matches the cue at 4 s, so it should come through the batch as it is,
    // while the two other items on the folder go.
    auto* ghost = build.ghostItem(folder, 4.0, 1.0, "Show");
    auto* fake = build.ghostItem(folder, 8.0, 1.0, "Show");
    // A mark with some value is not enough to make a ghost: "yes" is not the value the predicate
    // accepts, so this item counts as foreign although it was built like a ghost.
    fake->setString("P_EXT:TVRN_GHOST", "yes");
    user.copy({cue});
    user.pasteWithCommandV(folder, 12.0);
    // The pasted item is third, after the ghost and the fake. Its GUID is taken now because the
    // batch deletes the item, and the GUID is still needed to look up its record.
    const auto pastedGuid = folder->item(2)->guid();
    // The record is written by hand so that there is one to remove; otherwise the later check for
    // an empty record would pass without proving anything.
    build.record(legacy::cuesSection, pastedGuid, build.cueRecord(cue));

    const auto report = batch();

    EXPECT_EQ(report.purgedItems, 2) << "the pasted cue and the item whose mark is no ghost's";
    EXPECT_EQ(report.statusText(), "Removed an item from a timecode track - it can only hold sequences");
    EXPECT_EQ(ghosts(folder), std::vector<sim::SimItem*>{ghost});
    EXPECT_EQ(build.record(legacy::cuesSection, pastedGuid), "");
    EXPECT_EQ(folder->itemCount(), 1);
}

TEST_F(ReconcilerGhostsTest, ASelectedGhostIsDeselectedAndOnlyAGhost)
{
    const auto show = timecode("Show");
    auto* ghost = build.ghostItem(build.folderOf(show), 0.0, 1.0, "Show");
    auto* marked = build.ghostItem(build.folderOf(show), 2.0, 1.0, "Show");
    // Emptying the mark turns this item into an ordinary one in the reconciler's eyes. It must
    // keep its selection, which shows that lying on a timecode folder is not what decides.
    marked->setString("P_EXT:TVRN_GHOST", "");
    auto* cue = build.cue(list(show), 0.0, 1.0);
    for (auto* item : {ghost, marked, cue})
        item->setValue("B_UISEL", 1.0);

    EXPECT_EQ(reconciler.deselectTimecodeGhosts(), 1);
    EXPECT_FALSE(ghost->isSelected());
    EXPECT_TRUE(marked->isSelected());
    EXPECT_TRUE(cue->isSelected());
    // With no ghost selected any more, the second call must not write at all, although the other
    // two items are still selected.
    EXPECT_EQ(changesOf([&] { EXPECT_EQ(reconciler.deselectTimecodeGhosts(), 0); }),
              std::vector<std::string>{});
    // A null item is an allowed argument and is simply not a ghost.
    EXPECT_FALSE(Reconciler::isTimecodeGhost(api, nullptr));
}

TEST_F(ReconcilerGhostsTest, TombstonesAreClearedInUndoStepsOfTheirOwn)
{
    // Clearing an empty set must stay out of the undo history, so this runs before any tombstone
    // is made.
    EXPECT_EQ(reconciler.clearTombstones(), 0);
    EXPECT_TRUE(undoLabels(sim).empty()) << "nothing to clear, no undo step";

    for (const char* guid : {"{T1}", "{T2}"})
    {
        DeletedTrackTombstone tombstone;
        tombstone.reaperTrackGUID = guid;
        build.trackTombstone(tombstone);
    }
    DeletedTimecodeTombstone timecodeTombstone;
    timecodeTombstone.timecodeGUID = "{TC}";
    build.timecodeTombstone(timecodeTombstone);

    const auto one = reconciler.deleteTombstone("{T1}");
    EXPECT_TRUE(one.ok);
    EXPECT_EQ(one.message, "Tombstone cleared");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Clear grandMA3 tombstone 8");
    // Clearing is idempotent: the caller wants the key gone, and it is, so a missing key is
    // reported as success.
    EXPECT_TRUE(reconciler.deleteTombstone("{MISSING}").ok)
        << "a key that is not there is cleared all the same";
    // One step for {T1} and one for {MISSING}. Deleting a single tombstone makes an undo step even
    // when the key was absent, unlike clearing all of them with nothing there.
    EXPECT_EQ(undoLabels(sim).size(), 2u);

    // {T1} is put back so that the bulk clear meets two track tombstones and one timecode
    // tombstone, three in all, from both sections.
    DeletedTrackTombstone again;
    again.reaperTrackGUID = "{T1}";
    build.trackTombstone(again);
    EXPECT_EQ(reconciler.clearTombstones(), 3);
    EXPECT_EQ(lastUndoState(sim), "TVRN: Clear all grandMA3 tombstones 8");
    EXPECT_TRUE(sim.activeProject().extState().keys(legacy::deletedTracksSection).empty());
    EXPECT_TRUE(sim.activeProject().extState().keys(legacy::deletedTimecodesSection).empty());
    // {TC} went with the bulk clear, so this is the timecode counterpart of deleting a key that is
    // not there.
    EXPECT_TRUE(reconciler.deleteTimecodeTombstone("{TC}").ok);
}
} // namespace tvrn::testing
