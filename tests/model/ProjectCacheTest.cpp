/*
 * Holds the project cache to one standard: after an edit, an undo, a switch of project or a broken
 * record, its snapshot equals a fresh full read of the same simulated project. CachedShow builds
 * the project along with the tools that change it; a table of named edits, a fixed sequence and
 * seeded random sequences drive those tools and compare after each change. The cache notices
 * changes by a count, so a change that moves no count needs invalidate(). It also matters who
 * holds the last snapshot, because the next read may take over the tracks and cues of one that
 * nobody holds.
 */
#include "model/ProjectCache.h"

#include "host/UndoConfig.h"
#include "model/LegacySchema.h"
#include "sim/ProjectFile.h"
#include "support/ProjectBuilder.h"
#include "support/UserEdits.h"
#include "writers/CueWriter.h"
#include "writers/Reconciler.h"
#include "writers/TrackStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tvrn
{
namespace
{
// A synced show of two timecodes with three cue lists of four cues each, a region and a tombstone,
// with the extension's undo-state hook installed, so that undo brings records back as in REAPER.
struct CachedShow
{
    CachedShow()
    {
        sim.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
        EXPECT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api));
        build.show({2, 3, 4, true});
        build.region(0.0, 5.0, "Intro");
        DeletedTrackTombstone gone;
        gone.reaperTrackGUID = "{00000000-0000-4000-8000-0000000000AA}";
        gone.name = "Old flash";
        build.trackTombstone(gone);
        // Tracks are sorted by whether they have items, which works only at this point: a folder
        // gets its ghost items later, from the reconciler's batch. Both vectors keep project order
        // and are not updated when a test adds or removes tracks.
        for (int i = 0; i < build.project().trackCount(); ++i)
        {
            sim::SimTrack* track = build.project().track(i);
            (track->itemCount() > 0 ? lists : folders).push_back(track);
        }
    }

    // The body of a destructor runs before the members go, so the hook is taken out while sim and
    // api still exist.
    ~CachedShow() { host::unregisterUndoConfig(sim.pluginInfo()); }

    // Looked up by index at each call, so after a drag or a removal the same index can mean
    // another cue.
    sim::SimItem* cue(std::size_t list, int index) const { return lists[list]->item(index); }

    // Renames through the writer, as the cue editor does, and fails the test if the writer
    // refuses, so that a refused edit is not taken for a change the cache missed.
    void renameCue(std::size_t list, int index, const std::string& name) const
    {
        EXPECT_TRUE(cues.editCue(lists[list]->guid(), cue(list, index)->guid(), name, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt)
                        .ok);
    }

    // What a script or the user does in REAPER as one undo state.
    void undoable(const std::function<void()>& change)
    {
        api.beginUndo(nullptr);
        change();
        // The closing undo point is what moves the count the cache watches. However many writes
        // the change makes, a single undo takes them all back; the flags of -1 cover all kinds of
        // state.
        api.endUndo(nullptr, "Change", -1);
    }

    std::string cueRecord(std::size_t list, int index)
    {
        return build.record(legacy::cuesSection, cue(list, index)->guid());
    }

    // The cache's snapshot against the full read the main window would have made.
    void expectSameAsFullRead(const std::string& step)
    {
        const auto cached = cache.snapshot();
        const ProjectSnapshot full = reader.readCurrentProject();
        // The formatted text comes first because its failure message shows where the two differ;
        // the equality below does not depend on what the text prints.
        EXPECT_EQ(formatSnapshot(*cached), formatSnapshot(full)) << step;
        EXPECT_TRUE(*cached == full) << step;
    }

    // Declaration order is construction order here: the api is built from sim, the reader from the
    // api, and the cache from both.
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    testing::ProjectBuilder build{sim};
    ProjectReader reader{api};
    ProjectCache cache{api, reader};
    testing::UserEdits user{sim};
    CueWriter cues{api};
    std::vector<sim::SimTrack*> lists;
    std::vector<sim::SimTrack*> folders;
    // Set by the preparation of OpenAnotherProjectFile and read by its edit.
    std::string savedFile;
};

// One row of the table. What the preparation changes belongs to the baseline, so the edit is the
// one change the cache has to notice by itself.
struct Edit
{
    const char* name;
    // What happened before the cache first read the project.
    std::function<void(CachedShow&)> before;
    // Has to change what a snapshot contains: the tests expect a new read, and one of them a
    // snapshot that differs from the first.
    std::function<void(CachedShow&)> edit;
};

// googletest finds this by argument-dependent lookup; without it a failing case would print the
// bytes of the struct.
void PrintTo(const Edit& edit, std::ostream* out)
{
    *out << edit.name;
}

// For rows that need no preparation. The tests call the member unconditionally, and an empty
// std::function would throw.
void nothing(CachedShow&) {}

// The names become test names, so each must be unique and made of letters and digits only.
const Edit edits[] = {
    {"DuplicateACueList", nothing, [](CachedShow& s) { s.user.duplicate(s.lists[0]); }},
    {"PasteACueWithCommandV", [](CachedShow& s) { s.user.copy({s.cue(0, 1)}); },
     [](CachedShow& s) { s.user.pasteWithCommandV(s.lists[1], 30.0); }},
    {"PasteACueWithOptionV", [](CachedShow& s) { s.user.copy({s.cue(0, 1)}); },
     [](CachedShow& s) { s.user.pasteWithOptionV(s.lists[1], 30.0); }},
    {"CutACue", nothing, [](CachedShow& s) { s.user.cut({s.cue(0, 1)}); }},
    {"MoveACueToAnotherCueList", nothing, [](CachedShow& s) { s.user.moveItem(s.cue(0, 1), s.lists[4]); }},
    {"DragACueAlongItsCueList", nothing,
     [](CachedShow& s) { s.user.moveItem(s.cue(0, 1), s.lists[0], 5.5); }},
    {"DragACueListIntoAnotherTimecode", nothing,
     [](CachedShow& s) { s.user.dragIntoFolder(s.lists[0], s.folders[1]); }},
    {"DragACueListToTheTopLevel", nothing, [](CachedShow& s) { s.user.dragToTopLevel(s.lists[0]); }},
    {"RemoveACueList", nothing, [](CachedShow& s) { s.user.removeTracks({s.lists[0]}); }},
    {"RemoveATimecodeFolder", nothing, [](CachedShow& s) { s.user.removeTracks({s.folders[0]}); }},
    {"RemoveACue", nothing, [](CachedShow& s) { s.user.removeItems({s.cue(0, 1)}); }},
    {"UndoARemoval", [](CachedShow& s) { s.user.removeItems({s.cue(0, 1)}); },
     [](CachedShow& s) { EXPECT_TRUE(s.user.undo()); }},
    {"RedoARemoval",
     [](CachedShow& s)
     {
         // The removal is undone before the first read, so the baseline has the cue again and a
         // redo is waiting.
         s.user.removeItems({s.cue(0, 1)});
         s.user.undo();
     },
     [](CachedShow& s) { EXPECT_TRUE(s.user.redo()); }},
    {"OpenAnotherProjectFile",
     [](CachedShow& s)
     {
         std::string error;
         const auto saved = sim::ProjectFile(s.sim).save(error);
         ASSERT_TRUE(saved) << error;
         // Removed after saving, so the file holds one cue list more than the open project.
         // Without this, opening it would give back the same content and there would be no change
         // to see.
         s.user.removeTracks({s.lists[0]});
         s.savedFile = *saved;
     },
     [](CachedShow& s) { s.user.openProject(s.savedFile); }},
    {"SwitchToAnotherTab",
     [](CachedShow& s)
     {
         sim::SimProject* first = &s.sim.activeProject();
         // The builder is given only the simulator, so the new tab has to be selected before it is
         // filled. The first tab is selected again afterwards, and the edit then changes no
         // content at all: what the cache must notice is that another project is active.
         s.sim.projects().select(&s.sim.projects().add("/shows/other.rpp"));
         testing::ProjectBuilder(s.sim).show({1, 1, 2, false});
         s.sim.projects().select(first);
     },
     [](CachedShow& s) { s.sim.projects().select(s.sim.projects().at(1)); }},
    {"RenameACueInTheCueEditor", nothing, [](CachedShow& s) { s.renameCue(0, 1, "Renamed"); }},
    {"DeleteACueInTheCueEditor", nothing,
     [](CachedShow& s) { EXPECT_TRUE(s.cues.deleteCue(s.lists[0]->guid(), s.cue(0, 1)->guid()).ok); }},
    {"AddACueInTheCueEditor", nothing,
     [](CachedShow& s)
     {
         EXPECT_TRUE(s.cues
                         .createCue(s.lists[2]->guid(), "New", 9.0, std::nullopt, 40.0, 1.0, nullptr, {},
                                    std::nullopt)
                         .ok);
     }},
    {"RenameAnUnnamedCueListInREAPER",
     [](CachedShow& s)
     { s.undoable([&] { s.build.record(legacy::tracksSection, s.lists[0]->guid(), R"({"type": 1})"); }); },
     [](CachedShow& s) { s.undoable([&] { s.lists[0]->setString("P_NAME", "Renamed in REAPER"); }); }},
    {"RenameAnUnnamedCueInItsNotes",
     [](CachedShow& s) {
         // With no name in its record the cue is named by its notes, so the edit reaches the
         // snapshot through the item alone while the record stays as it is. The row above does the
         // same for a cue list and its track name.
         s.undoable([&] { s.build.record(legacy::cuesSection, s.cue(0, 1)->guid(), R"({"cueNumber": 2})"); });
     },
     [](CachedShow& s) { s.undoable([&] { s.cue(0, 1)->setString("P_NOTES", "From the notes\nmore"); }); }},
    {"EditOnlyTheObjectCopyOfACueWithoutItsRecord",
     [](CachedShow& s)
     {
         // The record is read before it is emptied. Its text then lives only in the copy on the
         // item, so the edit below changes no record, and the cache has to look at the copy to see
         // it.
         const std::string copy = s.cueRecord(0, 1);
         s.undoable(
             [&]
             {
                 s.cue(0, 1)->setString(legacy::objectCopyKey, copy);
                 s.build.record(legacy::cuesSection, s.cue(0, 1)->guid(), "");
             });
     },
     [](CachedShow& s)
     { s.undoable([&] { s.cue(0, 1)->setString(legacy::objectCopyKey, R"({"name": "Copy only"})"); }); }},
    {"StoreACueRecordAgainUnderItsKeyInLowerCase", nothing,
     [](CachedShow& s)
     {
         const std::string guid = s.cue(1, 2)->guid();
         s.undoable(
             [&]
             {
                 // The old key is emptied first, so that the record exists only under the
                 // lower-case spelling. The cache must treat such a key just as the full read
                 // does.
                 s.build.record(legacy::cuesSection, guid, "");
                 s.build.record(legacy::cuesSection, juce::String(guid).toLowerCase().toStdString(),
                                R"({"name": "Lower-case key"})");
             });
     }},
    {"ChangeACueRecordAndItsPositionAtOnce", nothing,
     [](CachedShow& s)
     {
         // A single undo state moves the count once for two kinds of change, so finding the record
         // changed must not keep the cache from reading the item's new position too.
         s.undoable(
             [&]
             {
                 s.build.record(legacy::cuesSection, s.cue(2, 0)->guid(), R"({"name": "Both"})");
                 s.cue(2, 0)->setValue("D_POSITION", 0.125);
             });
     }},
    {"UndoACueEdit", [](CachedShow& s) { s.renameCue(0, 1, "Renamed"); },
     [](CachedShow& s) { EXPECT_TRUE(s.user.undo()); }},
    {"RedoACueEdit",
     [](CachedShow& s)
     {
         s.renameCue(0, 1, "Renamed");
         s.user.undo();
     },
     [](CachedShow& s) { EXPECT_TRUE(s.user.redo()); }},
};

// Carries only the parameter; each test builds its own CachedShow, so no edit leaks into the next
// case.
class ProjectCacheAfterEdit : public ::testing::TestWithParam<Edit>
{
};

// Each edit is seen on the next read, which decodes only what changed, and the read after that
// (answered from the cache) still equals a full read.
TEST_P(ProjectCacheAfterEdit, GivesWhatAFullReadGives)
{
    CachedShow show;
    GetParam().before(show);
    // Held to the end of the test, so the cache cannot take cues over from it and the comparison
    // after the edit still sees the old content.
    const auto before = show.cache.snapshot();
    show.expectSameAsFullRead("before the edit");

    GetParam().edit(show);
    // Has to be the first read after the edit, since any earlier one would use up the change and
    // reread would be false.
    const RefreshReading pass = show.cache.readRefresh();
    EXPECT_TRUE(pass.reread);
    EXPECT_FALSE(*pass.snapshot == *before);
    show.expectSameAsFullRead("after the edit");
    // Compares pointers: with nothing changed since the pass, the cache hands out the very same
    // object.
    EXPECT_EQ(show.cache.snapshot(), pass.snapshot);
}

// The same when no one holds the last snapshot, so that the read again takes its unchanged cues over.
TEST_P(ProjectCacheAfterEdit, GivesWhatAFullReadGivesTakingOverTheLastSnapshotsCues)
{
    CachedShow show;
    GetParam().before(show);
    // The result is dropped at once, which leaves the cache as the only holder. That is also why
    // no check against the old content follows: keeping it for the comparison would prevent the
    // takeover.
    show.cache.snapshot();
    GetParam().edit(show);
    const ProjectSnapshot full = show.reader.readCurrentProject();
    const RefreshReading pass = show.cache.readRefresh();
    EXPECT_TRUE(pass.reread);
    EXPECT_EQ(formatSnapshot(*pass.snapshot), formatSnapshot(full));
    EXPECT_TRUE(*pass.snapshot == full);
}

// Runs both parameterised tests over the whole table and names each case after its row.
INSTANTIATE_TEST_SUITE_P(UserEdits, ProjectCacheAfterEdit, ::testing::ValuesIn(edits),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// One edit after another, each read again with the last snapshot held by no one: the cues taken
// over are set again from their items, and a cue named by its notes takes their new text.
TEST(ProjectCache, EditAfterEditTakingOverTheLastSnapshotsCuesGivesWhatAFullReadGives)
{
    CachedShow show;
    // The steps build on each other: the undo takes back the removal just before it, and the two
    // steps with notes work only because the record has lost its name. Cues are looked up when a
    // step runs, not when the list is made.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"a rename", [&] { show.renameCue(0, 1, "Renamed"); }},
        {"a drag", [&] { show.user.moveItem(show.cue(0, 2), show.lists[0], 7.25); }},
        {"a record without a name",
         [&]
         {
             show.undoable(
                 [&]
                 { show.build.record(legacy::cuesSection, show.cue(1, 0)->guid(), R"({"cueNumber": 4})"); });
         }},
        {"its notes", [&] { show.undoable([&] { show.cue(1, 0)->setString("P_NOTES", "First\nSecond"); }); }},
        {"its notes again", [&] { show.undoable([&] { show.cue(1, 0)->setString("P_NOTES", "Other"); }); }},
        {"an item resized", [&] { show.undoable([&] { show.cue(1, 1)->setValue("D_LENGTH", 0.5); }); }},
        {"a removal", [&] { show.user.removeItems({show.cue(2, 1)}); }},
        {"its undo", [&] { EXPECT_TRUE(show.user.undo()); }},
        {"a duplicate", [&] { show.user.duplicate(show.lists[3]); }},
    };
    show.cache.snapshot();
    for (const auto& [step, change] : steps)
    {
        change();
        const ProjectSnapshot full = show.reader.readCurrentProject();
        // Goes out of scope with the iteration, so nobody holds this snapshot when the next step
        // is read.
        const auto pass = show.cache.readRefresh();
        EXPECT_TRUE(pass.reread) << step;
        EXPECT_EQ(formatSnapshot(*pass.snapshot), formatSnapshot(full)) << step;
        EXPECT_TRUE(*pass.snapshot == full) << step;
    }
}

TEST(ProjectCache, SavingAndReopeningOrANewCountWithNothingChangedGiveTheSameProject)
{
    CachedShow show;
    const auto before = show.cache.snapshot();
    show.user.saveAndReopen();
    show.expectSameAsFullRead("after reopening");
    show.sim.activeProject().noteStateChange();

    const auto after = show.cache.snapshot();
    // These are pointers: a new count alone gives a new snapshot object, because a snapshot
    // carries the count it was read at. The difference of exactly 1 also shows that reopening left
    // the count where it was.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->stateChangeCount, before->stateChangeCount + 1);
    show.expectSameAsFullRead("after a new count");
}

// With nothing counted, the pass reads the selection, the regions and the cursor and play state, and
// answers the project it read last without reading a track, an item or a record.
TEST(ProjectCache, APassWithNothingCountedReadsOnlyTheSelectionAndTheRegions)
{
    CachedShow show;
    const RefreshReading first = show.cache.readRefresh();
    ASSERT_TRUE(first.reread);

    auto& project = show.sim.activeProject();
    // Everything changed from here to the new region is something a pass reads each time, and none
    // of it moves the count.
    show.lists[1]->setSelected(true);
    show.cue(1, 2)->setValue("B_UISEL", 1.0);
    show.sim.host().cursorContext = 1;
    project.settings().editCursor = 3.5;
    project.settings().playState = 1;
    project.settings().playPosition = 12.25;
    show.build.region(10.0, 20.0, "Verse");
    // Cleared after the setup, so the zero counts at the end cover the pass and also the reader's
    // two calls used for comparison.
    show.sim.calls().clear();

    const RefreshReading pass = show.cache.readRefresh();
    EXPECT_FALSE(pass.reread);
    EXPECT_EQ(pass.snapshot, first.snapshot);
    EXPECT_EQ(pass.selection, show.reader.readSelection());
    EXPECT_EQ(pass.selection.itemGUID, show.cue(1, 2)->guid());
    EXPECT_TRUE(pass.selection.playing);
    // While playing, the position is the play position of 12.25, not the edit cursor at 3.5.
    EXPECT_EQ(pass.selection.position, 12.25);
    EXPECT_EQ(pass.regions, show.reader.listRegions());
    // Intro from the fixture and the Verse added above.
    EXPECT_EQ(pass.regions.size(), 2u);
    for (const char* read : {"EnumProjExtState", "GetProjExtState", "CountTracks", "GetTrack",
                             "GetTrackMediaItem", "GetMediaItemInfo_Value", "GetSetMediaTrackInfo_String"})
        EXPECT_EQ(show.sim.calls().count(read), 0) << read;
}

// REAPER counts no change made without an undo point; the extension's own such writes (the batch's
// repairs, spacing and chaining, bindings written beside the undo blocks) are counted by the binding.
TEST(ProjectCache, TheExtensionsWritesWithoutAnUndoPointAreRead)
{
    CachedShow show;
    show.cache.snapshot();
    // Gives the spacing something to move. This write does not go through the extension's binding,
    // so invalidate() brings it into the baseline and the spacing is the only change left to
    // notice.
    show.cue(0, 1)->setValue("D_POSITION", 0.0);
    show.cache.invalidate();
    const auto before = show.cache.snapshot();
    EXPECT_GT(show.cues.spaceCues(show.lists[0]->guid(), 0.5, {show.cue(0, 0)->guid()}), 0);
    EXPECT_NE(show.cache.snapshot(), before);
    show.expectSameAsFullRead("after the spacing");

    show.user.copy({show.cue(1, 1)});
    show.user.pasteWithCommandV(show.lists[2], 30.0);
    // Reads the paste first, so that only the batch's own writes are still unread.
    show.cache.snapshot();
    const auto report = Reconciler(show.api).runBatch();
    // The sum shows that the batch wrote something; with nothing to repair, the comparison below
    // would prove little.
    EXPECT_GT(report.stateCopies + report.references, 0);
    show.expectSameAsFullRead("after the batch");
}

// Another extension's change made without an undo point moves no count: invalidate() reads it.
TEST(ProjectCache, AChangeNoCountSeesIsReadAfterInvalidate)
{
    CachedShow show;
    const auto before = show.cache.snapshot();
    // Called on the simulator's function directly, past the binding that would have counted the
    // write.
    show.sim.function<reaper::SetMediaItemInfo_Value_t>("SetMediaItemInfo_Value")(show.cue(0, 1)->handle(),
                                                                                  "D_POSITION", 7.0);
    // The old snapshot is the expected answer here: without a count, the cache cannot know of the
    // change.
    EXPECT_EQ(show.cache.snapshot(), before);

    show.cache.invalidate();
    show.expectSameAsFullRead("after invalidate");
    // Makes sure the position really changed, so the match with the full read is not a match with
    // the old content.
    EXPECT_FALSE(*show.cache.snapshot() == *before);
}

// The tick deselects ghost items and the window selects tracks: neither is read as a change.
TEST(ProjectCache, SelectionWritesReadNothingAgain)
{
    CachedShow show;
    const Reconciler reconciler(show.api);
    // The batch puts the ghost items on the timecode folders, which had no items when the show was
    // built.
    reconciler.runBatch();
    sim::SimItem* ghost = show.folders[0]->item(0);
    ASSERT_NE(ghost, nullptr);
    const auto before = show.cache.snapshot();
    ghost->setValue("B_UISEL", 1.0);
    // This and the track selection below are writes of the extension without an undo point. Were
    // they counted like its other ones, each tick or click that changes a selection would make the
    // cache read the project again.
    EXPECT_EQ(reconciler.deselectTimecodeGhosts(), 1);
    show.reader.selectOnlyTracks({show.lists[1]->guid()});

    const RefreshReading pass = show.cache.readRefresh();
    EXPECT_FALSE(pass.reread);
    EXPECT_EQ(pass.snapshot, before);
    EXPECT_EQ(pass.selection.trackGUID, show.lists[1]->guid());
}

TEST(ProjectCache, BrokenAndChangedRecordsReadAsAFullReadReadsThem)
{
    CachedShow show;
    show.cache.snapshot();
    const std::string cueGuid = show.cue(0, 1)->guid();
    const std::string listGuid = show.lists[1]->guid();
    // All three records change in one undo block, so the single undo below restores them together.
    show.api.beginUndo(nullptr);
    // One record is cut off in the middle and the next is valid JSON but no object. The third
    // write leaves the record alone and changes only the copy on the track.
    show.build.record("ZOLV_Tavrin_Cues", cueGuid, "{\"name\": ");
    show.build.record("ZOLV_Tavrin_Tracks", listGuid, "[1, 2]");
    show.lists[2]->setString("P_EXT:TVRN", "{\"type\": 1, \"name\": \"Other\", \"tc\": \"x\"}");
    show.api.endUndo(nullptr, "Records", -1);

    const auto after = show.cache.snapshot();
    show.expectSameAsFullRead("after the records broke");
    // Broken records do not fail the read; the snapshot reports them in its diagnostics.
    EXPECT_FALSE(after->diagnostics.empty());

    show.user.undo();
    show.expectSameAsFullRead("after the undo");
}
// Random user edits, undos, redos, cue-editor renames and changes without an undo point (then
// invalidate), each read again while the last snapshot is held by no one (its tracks and cues are
// taken over) or by someone (nothing is): every read again gives what a fresh read gives.
class ProjectCacheRandomEdits : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(ProjectCacheRandomEdits, EveryReadAgainGivesWhatAFreshReadGives)
{
    CachedShow show;
    // Seeded by the parameter, so a failure can be replayed from the seed in its message. The
    // standard does not fix how a distribution draws, so another standard library may give other
    // steps for the same seed.
    std::mt19937 random(GetParam());
    // Gives 0 to count - 1. The count must be at least 1, since 0 - 1 wraps around to the largest
    // size.
    const auto below = [&](std::size_t count)
    { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    // Collected anew at each step, because duplicates, removals and undos change the tracks. Only
    // tracks with items are listed, which is what anyCue relies on.
    const auto lists = [&]
    {
        std::vector<sim::SimTrack*> found;
        for (int i = 0; i < show.sim.activeProject().trackCount(); ++i)
            if (sim::SimTrack* track = show.sim.activeProject().track(i); track->itemCount() > 0)
                found.push_back(track);
        return found;
    };
    const auto anyCue = [&](sim::SimTrack* list)
    { return list->item(static_cast<int>(below(static_cast<std::size_t>(list->itemCount())))); };
    std::shared_ptr<const ProjectSnapshot> held = show.cache.snapshot();
    for (int step = 0; step < 60; ++step)
    {
        const auto found = lists();
        ASSERT_FALSE(found.empty());
        sim::SimTrack* list = found[below(found.size())];
        sim::SimTrack* other = found[below(found.size())];
        // Gives 0 to 13, so each kind has its case below; a new case needs a higher limit here.
        const std::size_t kind = below(14);
        switch (kind)
        {
        case 0:
            // Positions from 0 to 49.75 in steps of 0.25.
            show.user.moveItem(anyCue(list), list, 0.25 * static_cast<double>(below(200)));
            break;
        case 1:
            // The other track can be the same one, and moving a last cue away leaves an empty
            // track behind.
            show.user.moveItem(anyCue(list), other);
            break;
        case 2:
            // Leaves at least one cue on the list; only case 13 empties a list on purpose.
            if (list->itemCount() > 1)
                show.user.removeItems({anyCue(list)});
            break;
        case 3:
            // Keeps repeated duplicates from growing the project without limit.
            if (found.size() < 12)
                show.user.duplicate(list);
            break;
        case 4:
            show.user.copy({anyCue(list)});
            show.user.pasteWithCommandV(other, 0.5 * static_cast<double>(below(100)));
            break;
        case 5:
            // A list's duplicate has no records of its own yet: the writer refuses it, changing nothing.
            show.cues.editCue(list->guid(), anyCue(list)->guid(), "Step " + std::to_string(step),
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt);
            break;
        case 6:
            show.user.undo();
            break;
        case 7:
            show.user.redo();
            break;
        case 8:
            // Written outside an undo block, so no count moves and invalidate() has to follow.
            // Lengths run from 0.125 to 2.
            anyCue(list)->setValue("D_LENGTH", 0.125 * static_cast<double>(1 + below(16)));
            show.cache.invalidate();
            break;
        case 9:
        {
            // Two undo states before one read: the first takes the name out of the record, the
            // second changes the notes that then name the cue. The cache has to catch up with both
            // at once.
            sim::SimItem* cue = anyCue(list);
            const std::string guid = cue->guid();
            show.undoable([&] { show.build.record(legacy::cuesSection, guid, R"({"cueNumber": 3})"); });
            show.undoable([&] { cue->setString("P_NOTES", "Notes " + std::to_string(step) + "\nmore"); });
            break;
        }
        case 10:
        {
            // Any track, a list emptied by case 13 among them: the tracks after it move up a place
            // while their cues keep theirs.
            sim::SimProject& project = show.sim.activeProject();
            if (found.size() > 3)
                show.user.removeTracks(
                    {project.track(static_cast<int>(below(static_cast<std::size_t>(project.trackCount()))))});
            break;
        }
        case 11:
            // A first track without items is normally a folder, but it can also be a list that
            // lost its cues.
            if (sim::SimTrack* folder = show.sim.activeProject().track(0); folder->itemCount() == 0)
                show.user.removeTracks({folder});
            break;
        case 13:
            if (found.size() > 3)
            {
                // Collected before anything is removed, as the indices shift once items go. The
                // track itself stays, now empty.
                std::vector<sim::SimItem*> all;
                for (int i = 0; i < list->itemCount(); ++i)
                    all.push_back(list->item(i));
                show.user.removeItems(all);
            }
            break;
        case 12:
            // Without an itemless first track to drag into, the list goes to the top level
            // instead, so the step still does something.
            if (sim::SimTrack* folder = show.sim.activeProject().track(0); folder->itemCount() == 0)
                show.user.dragIntoFolder(list, folder);
            else
                show.user.dragToTopLevel(list);
            break;
        }
        // Held on every third step, so that the read again can take nothing over.
        if (step % 3 != 0)
            held.reset();
        // Read from the project and not from the cache, so it is independent of whatever the cache
        // takes over next.
        const ProjectSnapshot full = show.reader.readCurrentProject();
        const auto pass = show.cache.snapshot();
        // Stops at the first mismatch, because the steps after it would build on a state already
        // known to differ.
        ASSERT_EQ(formatSnapshot(*pass), formatSnapshot(full))
            << "seed " << GetParam() << " step " << step << " kind " << kind;
        ASSERT_TRUE(*pass == full) << "seed " << GetParam() << " step " << step;
        // From here on this is the only reference outside the cache, so the reset in the next step
        // decides alone whether its tracks and cues can be taken over.
        held = pass;
    }
}

// Six seeds of 60 steps each make 360 reads compared with a full one.
INSTANTIATE_TEST_SUITE_P(Seeds, ProjectCacheRandomEdits, ::testing::Values(1u, 2u, 3u, 17u, 4242u, 90210u));
} // namespace
} // namespace tvrn
