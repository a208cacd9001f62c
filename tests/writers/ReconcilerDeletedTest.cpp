// Records of objects deleted in REAPER, the tombstones of console-bound ones, and the schema version.

#include "writers/Reconciler.h"

#include "model/LegacySchema.h"
#include "support/ProjectImage.h"
#include "support/ReconcilerFixture.h"

namespace tvrn::testing
{
namespace
{
// The tests delete tracks the way a user would, run the reconciler and compare which keys remain
// in each section of the project's stored state. A deleted object bound to the console must leave
// a tombstone before its record may go, so most tests look at the record section and the tombstone
// section together.
class ReconcilerDeletedTest : public ReconcilerFixture
{
protected:
    // Sets both console GUIDs, which makes the track a bound one that leaves a tombstone. The
    // timecode is given by guid and stays empty for a list outside any timecode.
    SequenceTrack boundList(const std::string& name, const std::string& timecode = {})
    {
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = name;
        track.tc = timecode;
        track.gma3SequenceGUID = "{SEQ " + name + "}";
        track.gma3TrackGUID = "{TRK " + name + "}";
        return track;
    }

    // Reads the stored state directly instead of going through the tracks, since the records of
    // interest belong to objects that are no longer there.
    std::vector<std::string> keys(const char* section)
    {
        return sim.activeProject().extState().keys(section);
    }
};
} // namespace

TEST_F(ReconcilerDeletedTest, ADeletedTrackTakesItsRecordsAlongAndLeavesATombstoneWhenBound)
{
    auto* bound = build.sequence(boundList("Bound"));
    auto* plain = build.cueList(TrackType::CueList, "Plain");
    build.cue(bound, 1.0, 1.0);
    build.cue(plain, 2.0, 1.0);
    // This track and its cue are not deleted. They show that the cleanup goes by object and does
    // not empty whole sections.
    auto* kept = build.cueList(TrackType::Flash, "Kept");
    build.cue(kept, 3.0, 0.0);
    // The guid is fetched before the removal, because the track must not be used through its
    // pointer afterwards.
    const auto boundGuid = bound->guid();
    const auto boundRecord = build.record(legacy::tracksSection, boundGuid);
    user.removeTracks({bound, plain});

    // Starting at -1 shows that the count is written even when no timecode was removed.
    int timecodes = -1;
    EXPECT_EQ(reconciler.reconcileDeletedObjects(&timecodes), 4) << "two tracks, two cues";
    EXPECT_EQ(timecodes, 0);
    EXPECT_EQ(keys(legacy::tracksSection), std::vector<std::string>{kept->guid()});
    EXPECT_EQ(keys(legacy::cuesSection), std::vector<std::string>{kept->item(0)->guid()});
    EXPECT_EQ(keys(legacy::deletedTracksSection), std::vector<std::string>{boundGuid})
        << "only the console-bound track leaves a tombstone; cues leave none";
    const auto tombstone = legacy::parseObject(build.record(legacy::deletedTracksSection, boundGuid));
    ASSERT_TRUE(tombstone);
    EXPECT_EQ(legacy::stringProperty(*tombstone, "reaperTrackGUID"), boundGuid);
    EXPECT_EQ(legacy::decodeTombstone(boundGuid, *tombstone).gma3SequenceGUID, "{SEQ Bound}");
    EXPECT_TRUE(sim.activeProject().isDirty());

    // The count pointer may be null. The tombstone left by the first pass is not taken for another
    // deletion.
    EXPECT_EQ(reconciler.reconcileDeletedObjects(nullptr), 0);
}

TEST_F(ReconcilerDeletedTest, ATimecodeWhoseFolderTrackWentGoesAndOnlyThat)
{
    Timecode bound;
    bound.name = "Show";
    bound.gma3TimecodeGUID = "{CONSOLE TC}";
    const auto boundGuid = build.timecode(bound);
    Timecode unfoldered;
    unfoldered.name = "Old";
    // Without a folder track this timecode looks much like one whose folder was deleted, yet it
    // must survive, as older projects have such timecodes.
    const auto unfolderedGuid = build.timecode(unfoldered, false);
    auto* member = build.sequence(boundList("Member", boundGuid));
    user.removeTracks({build.folderOf(boundGuid)});

    int timecodes = 0;
    // The returned total includes the timecode that is also reported through the pointer: both 1s
    // are the same record.
    EXPECT_EQ(reconciler.reconcileDeletedObjects(&timecodes), 1);
    EXPECT_EQ(timecodes, 1);
    EXPECT_EQ(keys(legacy::timecodesSection), std::vector<std::string>{unfolderedGuid})
        << "a timecode without a folder track is no deleted one";
    EXPECT_EQ(keys(legacy::deletedTimecodesSection), std::vector<std::string>{boundGuid});
    // The member still names the removed timecode, because this step leaves the records of
    // surviving tracks alone. migrateTimecodeFolders later clears it from the track's place.
    EXPECT_EQ(legacy::decodeTrack(member->guid(),
                                  *legacy::parseObject(build.record(legacy::tracksSection, member->guid())),
                                  false)
                  .tc,
              boundGuid)
        << "its tracks are left to the folder migration";
}

// The tombstone has to be written first. If the record went before it, a refused write would lose
// the console GUIDs for good.
TEST_F(ReconcilerDeletedTest, ARecordStaysWhileItsTombstoneCannotBeWritten)
{
    auto* bound = build.sequence(boundList("Bound"));
    auto* cue = build.cue(bound, 1.0, 1.0);
    Timecode timecode;
    timecode.name = "Show";
    timecode.gma3TimecodeGUID = "{CONSOLE TC}";
    const auto timecodeGuid = build.timecode(timecode);
    const auto trackGuid = bound->guid();
    const auto cueGuid = cue->guid();
    user.removeTracks({bound, build.folderOf(timecodeGuid)});
    // Only the two tombstone sections refuse writes. The records themselves could be removed, so
    // their staying is the reconciler's decision.
    sim.refuse("SetProjExtState", legacy::deletedTracksSection);
    sim.refuse("SetProjExtState", legacy::deletedTimecodesSection);

    int timecodes = 0;
    EXPECT_EQ(reconciler.reconcileDeletedObjects(&timecodes), 0);
    EXPECT_EQ(timecodes, 0);
    EXPECT_EQ(keys(legacy::tracksSection), std::vector<std::string>{trackGuid});
    EXPECT_EQ(keys(legacy::cuesSection), std::vector<std::string>{cueGuid}) << "its cues wait with it";
    EXPECT_EQ(keys(legacy::timecodesSection), std::vector<std::string>{timecodeGuid});
    // The whole batch keeps them too.
    EXPECT_EQ(batch().deletedRecords, 0);
    EXPECT_EQ(keys(legacy::cuesSection), std::vector<std::string>{cueGuid});

    // Nothing but the kept records is needed for the retry: once writes succeed, the next batch
    // finds the same deletions again.
    sim.faults().clear();
    const auto report = batch();
    // Track, cue and timecode make 3; removedTimecodes names the one timecode among them.
    EXPECT_EQ(report.deletedRecords, 3);
    EXPECT_EQ(report.removedTimecodes, 1);
    EXPECT_EQ(keys(legacy::deletedTracksSection), std::vector<std::string>{trackGuid});
    EXPECT_EQ(keys(legacy::deletedTimecodesSection), std::vector<std::string>{timecodeGuid});
    EXPECT_TRUE(keys(legacy::tracksSection).empty());
    EXPECT_TRUE(keys(legacy::cuesSection).empty());
}

TEST_F(ReconcilerDeletedTest, ATombstoneOfATrackThatIsThereAgainGoes)
{
    auto* bound = build.sequence(boundList("Bound"));
    const auto guid = bound->guid();
    DeletedTrackTombstone tombstone;
    tombstone.reaperTrackGUID = guid;
    tombstone.gma3SequenceGUID = "{SEQ Bound}";
    tombstone.gma3TrackGUID = "{TRK Bound}";
    build.trackTombstone(tombstone);
    // Differs from the first tombstone only in the REAPER guid. That it stays shows the match is
    // made on the REAPER track and not on the console GUIDs.
    DeletedTrackTombstone gone = tombstone;
    gone.reaperTrackGUID = "{GONE}";
    build.trackTombstone(gone);
    Timecode back;
    back.name = "Back";
    const auto backGuid = build.timecode(back);
    DeletedTimecodeTombstone timecodeTombstone;
    timecodeTombstone.timecodeGUID = backGuid;
    timecodeTombstone.gma3TimecodeGUID = "{CONSOLE TC}";
    build.timecodeTombstone(timecodeTombstone);

    // Dropping a tombstone is not counted as a deleted record, but it still changes the project
    // and marks it dirty.
    EXPECT_EQ(reconciler.reconcileDeletedObjects(nullptr), 0);
    EXPECT_EQ(keys(legacy::deletedTracksSection), std::vector<std::string>{"{GONE}"});
    EXPECT_TRUE(keys(legacy::deletedTimecodesSection).empty());
    EXPECT_TRUE(sim.activeProject().isDirty());
}

TEST_F(ReconcilerDeletedTest, TheSchemaVersionIsStampedAndAConversionReported)
{
    struct Case
    {
        const char* stored; // nullptr: none
        bool records;
        int migrated;
        bool versioned;
        int from;
        int to;
        const char* after;
    };
    // An empty project gets no version. Records without one count as version 2, or as 1 if this
    // run migrated something. "0" and "abc" are treated like "1" and stamped "2", while a higher
    // version such as "3" is left as it is.
    const Case cases[] = {
        {nullptr, false, 0, false, 0, 0, ""}, {nullptr, true, 0, true, 2, 2, "2"},
        {nullptr, true, 1, true, 1, 2, "2"},  {"1", false, 0, true, 1, 2, "2"},
        {"0", true, 0, true, 1, 2, "2"},      {"abc", true, 0, true, 1, 2, "2"},
        {"2", true, 0, true, 2, 2, "2"},      {"3", true, 0, true, 3, 3, "3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "no version") + (c.records ? ", records" : ""));
        auto& state = sim.activeProject().extState();
        // Every row starts from empty state, or the version stamped by the row before would be
        // read as its input.
        state.clear();
        if (c.stored != nullptr)
            build.schemaVersion(c.stored);
        if (c.records)
            build.record(legacy::cuesSection, "{CUE}", "{}");

        const auto result = reconciler.reconcileSchemaVersion(c.migrated);
        EXPECT_EQ(result.versioned, c.versioned);
        EXPECT_EQ(result.fromVersion, c.from);
        EXPECT_EQ(result.toVersion, c.to);
        // A version that was never written reads as "" here, which is what the first row expects.
        EXPECT_EQ(state.get(legacy::projectSection, legacy::schemaVersionKey).value_or(""), c.after);
    }
}
} // namespace tvrn::testing
