// Timecode folder tracks for the timecodes of older projects, and every sequence track's timecode
// following the folder that holds it.

#include "writers/Reconciler.h"

#include "model/LegacySchema.h"
#include "support/ProjectImage.h"
#include "support/ReconcilerFixture.h"
#include "writers/TrackStyle.h"

namespace tvrn::testing
{
namespace
{
// The tests set the timecode stored in a track's record against the folder the track really stands
// in, then let migrateTimecodeFolders settle the two. For a timecode that gets its folder in the
// same call the record decides and the track is moved; in the other cases the place decides and
// the record is changed.
class ReconcilerFoldersTest : public ReconcilerFixture
{
protected:
    // Passing false for withFolder gives a timecode as older projects have it, with a record but
    // no folder track.
    std::string timecode(const std::string& name, double number, bool withFolder = true)
    {
        Timecode made;
        made.name = name;
        made.number = number;
        return build.timecode(made, withFolder);
    }

    // Without a parent the track is put into its timecode's folder if there is one. A given parent
    // overrides that, which is how a record and a place that disagree are set up.
    sim::SimTrack* list(const std::string& name, const std::string& timecode, sim::SimTrack* parent = nullptr)
    {
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = name;
        track.tc = timecode;
        return build.sequence(track, Stored::CentralAndCopy, parent);
    }

    SequenceTrack stored(sim::SimTrack* track)
    {
        return legacy::decodeTrack(
            track->guid(), *legacy::parseObject(build.record(legacy::tracksSection, track->guid())), false);
    }

    // Reads the folder guid from the timecode's record, whereas build.folderOf returns the track
    // itself.
    std::string folderOf(const std::string& timecode)
    {
        return legacy::decodeTimecode(timecode,
                                      *legacy::parseObject(build.record(legacy::timecodesSection, timecode)))
            .folderTrackGUID;
    }

    // Goes by the name REAPER shows and returns the first match, or nullptr, which a test also
    // uses to prove that no folder was made.
    sim::SimTrack* named(const std::string& name)
    {
        auto& p = sim.activeProject();
        for (int i = 0; i < p.trackCount(); ++i)
            if (p.track(i)->name() == name)
                return p.track(i);
        return nullptr;
    }

    LogLines log;
};
} // namespace

TEST_F(ReconcilerFoldersTest, AnOlderProjectGetsAFolderPerTimecodeInNumberOrderWithItsTracksInside)
{
    // The timecode with number 2 is created first, so the folders can only come out as First,
    // Second if they are ordered by number.
    const auto second = timecode("Second", 2.0, false);
    const auto first = timecode("First", 1.0, false);
    auto* a = list("A", second);
    auto* b = list("B", first);
    auto* group = build.plainTrack("Group");
    list("C", first, group);
    list("Loose", "");

    int migrated = 0;
    EXPECT_EQ(reconciler.migrateTimecodeFolders(&migrated), 5) << "two folders, three tracks moved in";
    EXPECT_EQ(migrated, 2);

    EXPECT_EQ(trackNesting(sim.activeProject()), "First { B C } Second { A } Group Loose")
        << "the folder a track leaves keeps its nesting";
    auto* firstFolder = named("First");
    EXPECT_EQ(folderOf(first), firstFolder->guid());
    EXPECT_EQ(*firstFolder->string("P_TCP_LAYOUT"), detail::trackLayout);
    EXPECT_GE(firstFolder->findEffect(detail::headerEffectName), 0);
    EXPECT_EQ(stored(a).tc, second) << "a bootstrapped track's record is not rewritten";
    EXPECT_EQ(staleHeaderSlots(sim.activeProject()), "");
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Migrate timecode folder tracks"});
    EXPECT_EQ(sim.undo().history(sim.activeProject()).states().back()->flags, 15);
    EXPECT_EQ(log.starting("migrateTimecodeFolders: created folder ").size(), 2u);
    // B began at index 1. With both new folders above it and A still ahead, it is at 3 when it is
    // moved.
    EXPECT_EQ(log.starting("migrateTimecodeFolders: bootstrap B index ").front(),
              "migrateTimecodeFolders: bootstrap B index 3 into folder " + firstFolder->guid() + " -> moved");
    EXPECT_EQ(stored(b).tc, first);

    EXPECT_EQ(reconciler.migrateTimecodeFolders(&migrated), 0);
    // The variable still held 2 from the first call, so 0 shows that it is overwritten and not
    // added to.
    EXPECT_EQ(migrated, 0);
    EXPECT_EQ(undoLabels(sim).size(), 1u) << "with every timecode in its folder no undo block opens";
}

TEST_F(ReconcilerFoldersTest, TheFolderThatHoldsATrackDecidesItsTimecode)
{
    const auto one = timecode("One", 1.0);
    const auto two = timecode("Two", 2.0);
    auto* dragged = list("Dragged", one);
    auto* leaving = list("Leaving", one);
    auto* plainFolder = build.plainTrack("Plain");
    auto* inPlain = list("In plain", two, plainFolder);
    user.dragIntoFolder(dragged, build.folderOf(two));
    user.dragToTopLevel(leaving);
    dragged->setString("P_NAME", "renamed in REAPER");

    // One change for each of the three lists: one now in another timecode's folder, one at the top
    // level, one in a plain folder.
    EXPECT_EQ(reconciler.migrateTimecodeFolders(nullptr), 3);

    EXPECT_EQ(stored(dragged).tc, two);
    EXPECT_EQ(dragged->name(), "Dragged") << "its name refreshed from its record";
    EXPECT_EQ(dragged->string("P_EXT:TVRN"), build.record(legacy::tracksSection, dragged->guid()));
    EXPECT_EQ(stored(leaving).tc, "");
    EXPECT_EQ(stored(inPlain).tc, "") << "a plain folder holds no timecode";
    // Correcting the records opens no undo block of its own, so the user's undo history is not
    // filled with the reconciler's steps.
    EXPECT_TRUE(undoLabels(sim).size() == 2u) << "only the user's drags";
    EXPECT_EQ(log.starting("migrateTimecodeFolders: track Leaving").front(),
              "migrateTimecodeFolders: track Leaving index 5 parent='' actualTimecode='' storedTimecode='" +
                  one + "' -> overwriting stored with actual");
}

TEST_F(ReconcilerFoldersTest, ATimecodeFolderInsideAnotherFolderGoesBackToTheTop)
{
    auto* outer = build.plainTrack("Outer");
    build.plainTrack("Inside", outer);
    const auto show = timecode("Show", 1.0);
    auto* cues = list("Cues", show);
    // Gives the moved track a header, so that the check for stale indexes below has something to
    // look at.
    build.headerEffect(cues);
    user.dragIntoFolder(build.folderOf(show), outer);
    ASSERT_EQ(trackNesting(sim.activeProject()), "Outer { Inside Show { Cues } }");

    // Only the folder counts. Cues moves along inside it and its stored timecode was right
    // already.
    EXPECT_EQ(reconciler.migrateTimecodeFolders(nullptr), 1);
    EXPECT_EQ(trackNesting(sim.activeProject()), "Show { Cues } Outer { Inside }")
        << "the folder goes with its tracks, the other folder keeps its own";
    EXPECT_EQ(stored(cues).tc, show);
    EXPECT_EQ(staleHeaderSlots(sim.activeProject()), "") << "moved tracks show their new index";
}

TEST_F(ReconcilerFoldersTest, ADeletedFolderGetsNoNewOneAndARefusedBootstrapIsUndoneNextTime)
{
    const auto deleted = timecode("Deleted", 1.0);
    auto* orphan = list("Orphan", deleted);
    // Neither timecode has a folder track now, but this one had one and Fresh never did. That
    // difference decides who gets a new folder.
    user.removeTracks({build.folderOf(deleted)});
    const auto fresh = timecode("Fresh", 2.0, false);
    auto* waiting = list("Waiting", fresh);
    // Only the first reorder fails. The folder for Fresh is still created, and just moving Waiting
    // into it is refused.
    sim.refuse("ReorderSelectedTracks", {}, sim::RefuseMode::once);

    reconciler.migrateTimecodeFolders(nullptr);

    EXPECT_EQ(named("Deleted"), nullptr) << "a timecode whose folder was deleted gets no new one";
    EXPECT_EQ(stored(orphan).tc, "") << "no folder holds it";
    EXPECT_EQ(log.starting("migrateTimecodeFolders: bootstrap Waiting"),
              std::vector<std::string>{"migrateTimecodeFolders: bootstrap Waiting index 2 into folder " +
                                       folderOf(fresh) + " -> REFUSED"});
    EXPECT_EQ(stored(waiting).tc, fresh) << "kept until the next call";
    EXPECT_EQ(trackNesting(sim.activeProject()), "Fresh Orphan Waiting");

    // The refusal is used up, so a move would work now, but none is tried: tracks are moved in
    // only during the call that creates the folder.
    reconciler.migrateTimecodeFolders(nullptr);
    EXPECT_EQ(stored(waiting).tc, "") << "its timecode is no new one now: the track's place decides";
}
} // namespace tvrn::testing
