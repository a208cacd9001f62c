// What users do in REAPER itself between two batches of the reconciler, with the extension's undo-state
// hook installed: after one batch the records, numbers, references, tombstones and ghosts are right, a
// second batch changes nothing, and undoing the user's edit takes the batch's repairs back with it.
// Each scenario runs twice: once with REAPER's edits keeping everything in their undo states, where one
// undo brings back the project exactly as it was; once with the narrowest states, which bring back
// REAPER's objects but none of the extension's sections, where the next batch finds the project as it
// was, a record the undo could not bring back held by its object's own copy.

#include "writers/Reconciler.h"

#include "host/UndoConfig.h"
#include "model/LegacySchema.h"
#include "model/PreferencesStore.h"
#include "sim/ProjectFile.h"
#include "support/ProjectImage.h"
#include "support/ReconcilerFixture.h"
#include "writers/TrackStyle.h"

#include <functional>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;
using Tags = std::vector<std::string>;

// The parameter chooses how much REAPER's own edits keep in their undo states: true for wide,
// false for narrowest. Scenarios pass an edit and a check to between(), which does the undoing and
// the comparisons for both settings.
class ReconcilerScenarioTest : public ReconcilerFixture, public ::testing::WithParamInterface<bool>
{
protected:
    // Builds a settled project: the first timecode holds Lights, bound to the console, with cues 1
    // to 3 at 10, 20 and 30 s, and Video with a cue at 5 s; the second holds Spare with a cue at
    // 40 s. The ghosts thus start out at 5 to 31 s and 40 to 41 s, and the expected spans in the
    // scenarios are measured against this layout.
    void SetUp() override
    {
        ASSERT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api));
        sim.arrangeEdits().setWideUndoStates(GetParam());
        Timecode one;
        one.name = "TC 1";
        one.number = 1.0;
        one.gma3TimecodeGUID = "{CONSOLE TC 1}";
        tc1 = build.timecode(one);
        Timecode two;
        two.name = "TC 2";
        two.number = 2.0;
        tc2 = build.timecode(two);
        lights = list("Lights", 1.0, tc1, true);
        for (int n = 1; n <= 3; ++n)
            build.cue(lights, boundCue(n * 10.0, n));
        video = list("Video", 2.0, tc1, false);
        build.cue(video, 5.0, 1.0, "Clip");
        spare = list("Spare", 3.0, tc2, false);
        build.cue(spare, 40.0, 1.0, "Only");
        // The batch makes ghosts and settles records before a scenario begins, so whatever a later
        // batch changes is owed to the scenario's edit. The tests go on using the track pointers
        // taken above, so the reopen has to leave those objects in place.
        batch();
        user.saveAndReopen();
        clearPasteNote();
    }

    // The hook was registered with this test's simulator and has to be taken off it again. The
    // paste note is cleared here as well as in SetUp so that a paste in one scenario cannot colour
    // the next.
    void TearDown() override
    {
        host::unregisterUndoConfig(sim.pluginInfo());
        clearPasteNote();
    }

    // A bound list gets console GUIDs made from its name, such as "{SEQ Lights}". They are what a
    // copy must lose and what a tombstone must keep.
    sim::SimTrack* list(const std::string& name, double num, const std::string& timecode, bool bound)
    {
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = name;
        track.num = num;
        track.tc = timecode;
        if (bound)
        {
            track.gma3SequenceGUID = "{SEQ " + name + "}";
            track.gma3TrackGUID = "{TRK " + name + "}";
        }
        return build.sequence(track);
    }

    // A cue with one console event, so that tests can tell a copy, whose events are dropped, from
    // its source, which keeps them. The number is cast to int for the name because std::to_string
    // on a double would give "Cue 1.000000".
    CueEvent boundCue(double position, double number)
    {
        CueEvent cue;
        cue.position = position;
        cue.duration = 1.0;
        cue.cueNumber = number;
        cue.name = "Cue " + std::to_string(static_cast<int>(number));
        cue.gma3Events["action-start"] = {"action-start", "", "", "{CUE}", "Goto", "synced", std::nullopt};
        return cue;
    }

    // The user's edit (one or more undo states of REAPER's own), then one batch, whose work check looks
    // at. A second batch changes nothing. Undoing the edit's states takes the batch's repairs back with
    // it; no batch runs while REAPER can redo, and once the user goes on the next one settles the rest.
    void between(const std::function<void()>& edit,
                 const std::function<void(const Reconciler::BatchReport&)>& check)
    {
        // The snapshots come before the edit and serve different comparisons: the whole project
        // for wide undo states, REAPER's objects and the extension's records separately for the
        // narrowest.
        auto& project = sim.activeProject();
        const auto before = projectImage(project);
        const auto objectsBefore = objectImage(project);
        const auto recordsBefore = project.extState();
        const auto statesBefore = undoLabels(sim).size();
        edit();
        // One edit may leave several undo states, a cut followed by a paste for instance, so they
        // are counted here and undone by the same number below.
        const auto userStates = undoLabels(sim).size() - statesBefore;
        const auto report = batch();
        EXPECT_EQ(undoLabels(sim).size(), statesBefore + userStates) << "the batch makes no undo state";
        // The check runs while the edit and its repairs are in place. Pointers and GUIDs it
        // fetches belong to that state, and the undo below may take the objects away again.
        check(report);
        const auto after = projectImage(project);
        EXPECT_EQ(changesOf([&] { batch(); }), std::vector<std::string>{})
            << "a second batch changes nothing";
        EXPECT_EQ(projectImage(project), after);

        for (std::size_t i = 0; i < userStates; ++i)
            EXPECT_TRUE(user.undo());
        // With the narrowest states an undo leaves the extension's sections as the batch wrote
        // them, so the full image can be demanded only for the wide ones. The comparisons after
        // the next batch hold for both.
        if (GetParam())
        {
            EXPECT_EQ(projectImage(project), before) << "one undo takes the edit and the batch back";
        }
        // After the undo a redo is possible, and the batch must decline to run and write nothing.
        EXPECT_EQ(changesOf([&] { EXPECT_FALSE(reconciler.runBatch().ran); }), std::vector<std::string>{});
        // The user goes on (REAPER drops what could be redone).
        project.setDirty(false);
        // An empty undo block stands for the user's next action. It drops the redo states, which
        // is what lets the following batch run.
        sim.undo().beginBlock(project);
        sim.undo().endBlock(project, "Select items", 0);
        batch();
        EXPECT_EQ(objectImage(project), objectsBefore)
            << "REAPER's objects are back, and the batch keeps them";
        expectRecordsAsBefore(recordsBefore);
        // Settling after an undo must be stable too: the batch above did the remaining work, so
        // this one finds none.
        EXPECT_EQ(changesOf([&] { batch(); }), std::vector<std::string>{});
    }

    // Every record as it was, or gone where its object holds it as its own copy; no other record.
    void expectRecordsAsBefore(const sim::ProjectExtState& before)
    {
        auto& now = sim.activeProject().extState();
        // First direction: nothing from before may be lost or altered. The second loop then looks
        // for additions, such as a tombstone left behind for a track that came back.
        for (const auto& section : before.sections())
            for (const auto& key : before.keys(section))
            {
                const auto was = *before.get(section, key);
                const auto is = now.get(section, key);
                // A missing record passes only when the object's own copy has the old text. A
                // record present with different text fails, and so does a lost one whose key is no
                // track's or item's GUID, because copyOf then returns nothing to compare.
                if (is == was || (!is && copyOf(key) == was))
                    continue;
                ADD_FAILURE() << section << " " << key << " is " << is.value_or("gone") << ", was " << was;
            }
        for (const auto& section : now.sections())
            for (const auto& key : now.keys(section))
                EXPECT_TRUE(before.get(section, key)) << section << " " << key << " is new";
    }

    // The object copy of the track or item with this GUID.
    std::optional<std::string> copyOf(const std::string& guid)
    {
        // Record keys do not tell whether they belong to a track or an item, so both are searched.
        // Nothing is returned when no object has the GUID, which the caller treats as a lost
        // record.
        auto& p = sim.activeProject();
        for (int i = 0; i < p.trackCount(); ++i)
        {
            auto* track = p.track(i);
            if (track->guid() == guid)
                return track->string(legacy::objectCopyKey);
            for (int j = 0; j < track->itemCount(); ++j)
                if (track->item(j)->guid() == guid)
                    return track->item(j)->string(legacy::objectCopyKey);
        }
        return std::nullopt;
    }

    // Decodes what the central record says, independent of the name and place REAPER shows for the
    // track. The track must have a readable record, since the parsed result is dereferenced
    // directly.
    SequenceTrack stored(sim::SimTrack* track)
    {
        return legacy::decodeTrack(
            track->guid(), *legacy::parseObject(build.record(legacy::tracksSection, track->guid())), false);
    }

    // Takes the timecode's GUID and looks the folder up on each call, so it fits any moment of a
    // scenario. Callers that use front() rely on the timecode having a ghost at that point.
    std::vector<sim::SimItem*> ghosts(const std::string& timecode)
    {
        std::vector<sim::SimItem*> found;
        auto* folder = build.folderOf(timecode);
        for (int i = 0; i < folder->itemCount(); ++i)
            if (Reconciler::isTimecodeGhost(api, folder->item(i)->handle()))
                found.push_back(folder->item(i));
        return found;
    }

    std::string tc1;
    std::string tc2;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* video = nullptr;
    sim::SimTrack* spare = nullptr;
};
} // namespace

TEST_P(ReconcilerScenarioTest, DuplicatingACueList)
{
    between([&] { user.duplicate(lights); },
            [&](const Reconciler::BatchReport& report)
            {
                // Track 0 is the first timecode's folder and track 1 is Lights, so the duplicate
                // lands at index 2.
                auto* copy = sim.activeProject().track(2);
                EXPECT_EQ(report.copiedTracks, 1);
                EXPECT_EQ(copy->name(), "Lights (copy)");
                EXPECT_EQ(stored(copy).name, "Lights (copy)");
                // Sequence numbers 1, 2 and 3 are taken by the existing lists, so the copy gets 4.
                // Its cues keep 1, 2 and 3, because cue numbers have to be distinct within a list
                // and not between lists.
                EXPECT_EQ(stored(copy).num, 4.0);
                EXPECT_EQ(stored(copy).tc, tc1);
                EXPECT_TRUE(stored(copy).gma3SequenceGUID.empty());
                EXPECT_EQ(build.storedNumbers(copy), (std::vector<Opt>{1.0, 2.0, 3.0}));
                EXPECT_TRUE(build.storedCue(copy->item(0)).gma3Events.empty());
                EXPECT_FALSE(build.storedCue(lights->item(0)).gma3Events.empty())
                    << "the source keeps its bindings";
            });
}

TEST_P(ReconcilerScenarioTest, PastingCuesWithEachPasteKey)
{
    between(
        [&]
        {
            // Cue 1 is pasted at 15 s, between cue 1 at 10 s and cue 2 at 20 s. It becomes a cue
            // of its own and takes a number between its neighbours, 1.1.
            user.copy({lights->item(0)});
            user.pasteWithCommandV(lights, 15.0);
        },
        [&](const Reconciler::BatchReport&)
        {
            EXPECT_EQ(build.storedNumbers(lights), (std::vector<Opt>{1.0, 1.1, 2.0, 3.0}));
            EXPECT_TRUE(build.storedCue(itemAt(lights, 15.0)).gma3Events.empty());
        });
    between(
        [&]
        {
            // The first paste has been undone by now, so the list is back to three cues and no 1.1
            // appears below. Option-V makes a reference: it keeps number 1, although a cue 1
            // exists, and is marked with the tag "ref" and in its notes.
            user.copy({lights->item(0)});
            user.pasteWithOptionV(lights, 35.0);
        },
        [&](const Reconciler::BatchReport&)
        {
            auto* reference = itemAt(lights, 35.0);
            EXPECT_EQ(build.storedNumbers(lights), (std::vector<Opt>{1.0, 2.0, 3.0, 1.0}));
            EXPECT_EQ(build.storedCue(reference).tags, Tags{"ref"});
            EXPECT_TRUE(build.storedCue(reference).gma3Events.empty());
            EXPECT_EQ(*reference->string("P_NOTES"), "Cue 1\n[Cue: 1]\n#ref");
            // The start comes from Video's cue at 5 s and the end from the reference, 35 s plus
            // its length of 1 s.
            EXPECT_DOUBLE_EQ(ghosts(tc1).front()->length(), 31.0) << "5 s to 36 s";
        });
}

TEST_P(ReconcilerScenarioTest, CuttingACueAndPastingItOnAnotherCueList)
{
    between(
        [&]
        {
            user.cut({itemAt(lights, 20.0)});
            user.pasteWithCommandV(spare, 20.0);
        },
        [&](const Reconciler::BatchReport&)
        {
            auto* moved = itemAt(spare, 20.0);
            // The pasted cue brings number 2 but lies at 20 s, ahead of cue 1 at 40 s. Numbers
            // must rise along the timeline, so it gets one just below 1.
            EXPECT_EQ(build.storedCue(moved).cueNumber, 0.999)
                << "2 does not fit before the list's cue 1 at 40 s";
            EXPECT_TRUE(build.storedCue(moved).gma3Events.empty());
            // The list that lost the cue keeps its gap; cue 3 is not renumbered.
            EXPECT_EQ(build.storedNumbers(lights), (std::vector<Opt>{1.0, 3.0}));
            EXPECT_DOUBLE_EQ(ghosts(tc2).front()->position(), 20.0);
        });
}

TEST_P(ReconcilerScenarioTest, DeletingAConsoleBoundTrack)
{
    // The GUID is copied first because the track is gone when the check needs it to find the
    // record and the tombstone.
    const auto guid = lights->guid();
    between([&] { user.removeTracks({lights}); },
            [&](const Reconciler::BatchReport& report)
            {
                // Four records go: the track's and those of its three cues. The two cue records
                // left are those of Video and Spare, and the ghost shrinks to Video's cue, 5 to 6
                // s.
                EXPECT_EQ(report.deletedRecords, 4);
                EXPECT_EQ(build.record(legacy::tracksSection, guid), "");
                const auto tombstone = legacy::parseObject(build.record(legacy::deletedTracksSection, guid));
                ASSERT_TRUE(tombstone);
                EXPECT_EQ(legacy::decodeTombstone(guid, *tombstone).gma3SequenceGUID, "{SEQ Lights}");
                EXPECT_EQ(sim.activeProject().extState().keys(legacy::cuesSection).size(), 2u);
                EXPECT_DOUBLE_EQ(ghosts(tc1).front()->position(), 5.0);
                EXPECT_DOUBLE_EQ(ghosts(tc1).front()->length(), 1.0);
            });
    // This holds for both kinds of undo state. Where the undo does not reach the extension's
    // sections, the batch run once the user goes on has to remove the tombstone.
    EXPECT_EQ(build.record(legacy::deletedTracksSection, guid), "")
        << "the track is back: no tombstone names it";
}

TEST_P(ReconcilerScenarioTest, DraggingATrackOutOfItsTimecodeFolderAndBack)
{
    between([&] { user.dragToTopLevel(video); },
            [&](const Reconciler::BatchReport&)
            {
                EXPECT_EQ(stored(video).tc, "");
                // The record and the copy on the track must change together, since the copy is
                // what stands in when an undo loses the record.
                EXPECT_EQ(video->string("P_EXT:TVRN"), build.record(legacy::tracksSection, video->guid()));
                EXPECT_DOUBLE_EQ(ghosts(tc1).front()->position(), 10.0)
                    << "the ghost spans the cues still inside";
            });
    // Dragged out again, settled and saved: the project as the user reopens it.
    user.dragToTopLevel(video);
    batch();
    user.saveAndReopen();
    between([&] { user.dragIntoFolder(video, build.folderOf(tc1)); },
            [&](const Reconciler::BatchReport&)
            {
                EXPECT_EQ(stored(video).tc, tc1);
                EXPECT_DOUBLE_EQ(ghosts(tc1).front()->position(), 5.0);
            });
}

TEST_P(ReconcilerScenarioTest, DeletingTheOnlyCueOfATimecode)
{
    const auto guid = spare->item(0)->guid();
    between([&] { user.removeItems({spare->item(0)}); },
            [&](const Reconciler::BatchReport& report)
            {
                EXPECT_EQ(report.deletedRecords, 1);
                EXPECT_EQ(build.record(legacy::cuesSection, guid), "");
                // Without a cue left there is nothing to span, so the ghost is removed and not
                // left at its old place.
                EXPECT_TRUE(ghosts(tc2).empty());
            });
}

// The names make the two runs of a scenario distinguishable in the test output.
INSTANTIATE_TEST_SUITE_P(UndoStates, ReconcilerScenarioTest, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "Wide" : "Narrowest"; });

TEST(ReconcilerOlderProjectTest, OpeningAnOlderProjectWithoutFolderTracks)
{
    // Saved by an older version: timecodes without folders, tracks naming them, no schema version.
    std::string saved;
    {
        // The older project lives in a simulator of its own that ends with this scope. Only the
        // saved text crosses over, so the second simulator knows nothing but what the file holds.
        sim::SimReaper older;
        ProjectBuilder build(older);
        Timecode one;
        one.name = "Act 1";
        one.number = 1.0;
        // The false leaves out the folder track, so the list belongs to its timecode through its
        // record alone, the state the migration has to turn into nesting.
        const auto act = build.timecode(one, false);
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = "Lights";
        track.num = 1.0;
        track.tc = act;
        build.cue(build.sequence(track), 3.0, 1.0, "Go");
        std::string error;
        saved = sim::ProjectFile(older).save(error).value_or("");
        ASSERT_FALSE(saved.empty()) << error;
    }
    sim::SimReaper sim;
    sim.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
    ReaperApi api(sim.pluginInfo());
    ASSERT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api));
    UserEdits user(sim);
    user.openProject(saved);
    auto& project = sim.activeProject();
    const auto before = projectImage(project);

    // A new Reconciler is made for each batch. The silence of the second one therefore comes from
    // the migrated project and not from something the first object remembered.
    const auto report = Reconciler(api).runBatch();

    EXPECT_EQ(report.migratedFolders, 1);
    EXPECT_EQ(report.statusText(),
              "Converted this project from format 1 to 2. Save it to keep the conversion.");
    EXPECT_EQ(trackNesting(project), "Act 1 { Lights }");
    // Unlike the repairs in the scenarios above, a migration makes an undo state, so the user can
    // take it back as a step of its own.
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Migrate timecode folder tracks"});
    const auto after = projectImage(project);
    EXPECT_EQ(Reconciler(api).runBatch().statusText(), "");
    EXPECT_EQ(projectImage(project), after);

    // The schema version is no section of the undo history: it stays stamped.
    EXPECT_TRUE(user.undo());
    // The stamp is emptied by hand so that the comparison covers everything the undo was
    // responsible for.
    project.extState().set(legacy::projectSection, legacy::schemaVersionKey, "");
    EXPECT_EQ(projectImage(project), before);
    host::unregisterUndoConfig(sim.pluginInfo());
}
} // namespace tvrn::testing
