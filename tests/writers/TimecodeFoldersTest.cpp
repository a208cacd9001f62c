/*
 * Checks the migration that gives timecodes their folder tracks and moves loose sequence tracks
 * into them. It runs inside a transaction owned by the caller, who commits on success and rolls
 * back on failure. A second run must find nothing to change.
 */
#include "writers/TimecodeFolders.h"

#include "model/LegacySchema.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

namespace tvrn::detail
{
namespace
{
class TimecodeFoldersTest : public testing::SimFixture
{
protected:
    // A timecode record without a folder track.
    std::string bareTimecode(const std::string& name, double number)
    {
        Timecode timecode;
        timecode.name = name;
        timecode.number = number;
        return build.timecode(timecode, false);
    }

    // The track names its timecode but is not placed in that timecode's folder, which makes it a
    // loose track for the migration.
    sim::SimTrack* sequenceOn(const std::string& timecode, const std::string& name)
    {
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = name;
        track.tc = timecode;
        return build.sequence(track, testing::Stored::CentralAndCopy);
    }
};
} // namespace

TEST_F(TimecodeFoldersTest, EveryTimecodeGetsItsFolderAndItsLooseTracks)
{
    const auto kept = build.timecode("Kept", 1);
    build.cueListIn(kept, "Inside");
    const auto two = bareTimecode("Two", 2);
    const auto zero = bareTimecode("Zero", 0.5);
    build.plainTrack("Audio");
    sequenceOn(two, "A");
    sequenceOn(two, "B");
    sequenceOn("{NO SUCH TIMECODE}", "Lost");
    build.recordedTrack("Late", R"({"type": 1, "tc": ")" + kept + R"("})");

    // The block ends the first transaction before the second one is opened further down.
    int changes = 0;
    {
        WriteTransaction write(api, nullptr, "TVRN: Test", 15);
        ASSERT_TRUE(migrateTimecodeFolders(api, nullptr, write, &changes));
        write.commit("done");
    }
    EXPECT_EQ(changes, 5) << "two folders made, three tracks moved";
    // Folders are placed by number: Zero (0.5), Kept (1), Two (2). Late goes in ahead of Inside,
    // while A and B keep their order. Audio has no timecode and Lost names an unknown one, so both
    // stay outside. Folder Two therefore sits at index 4.
    EXPECT_EQ(testing::trackNesting(build.project()), "Zero Kept { Late Inside } Two { A B } Audio Lost");
    const auto record = legacy::parseObject(build.record(legacy::timecodesSection, two));
    EXPECT_EQ(legacy::stringProperty(*record, "folderTrackGUID"), build.project().track(4)->guid());
    EXPECT_EQ(build.project().track(4)->name(), "Two");

    int again = 0;
    WriteTransaction write(api, nullptr, "TVRN: Test", 15);
    ASSERT_TRUE(migrateTimecodeFolders(api, nullptr, write, &again));
    EXPECT_EQ(again, 0) << "nothing left to do";
    write.commit("done");
}

TEST_F(TimecodeFoldersTest, ARefusedFolderTrackIsAFailure)
{
    bareTimecode("Two", 2);
    sim.refuse("InsertTrackAtIndex");
    WriteTransaction write(api, nullptr, "TVRN: Test", 15);
    EXPECT_FALSE(migrateTimecodeFolders(api, nullptr, write));
    write.rollBack("rolled back");
}
} // namespace tvrn::detail
