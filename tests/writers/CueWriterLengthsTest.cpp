/*
 * Checks the writer's work on cue lengths and positions: chaining lengths to the next cue, pushing
 * cues apart to a minimum gap, and setting one length together with its record. Chaining and
 * spacing leave no undo step when called by themselves, while setting a length makes one that
 * includes the chaining it causes. Tests of refused input compare an image of the project from
 * before the call with one taken after it.
 */
#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <limits>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;

class CueWriterLengthsTest : public SimFixture
{
protected:
    CueWriter writer{api};
};
} // namespace

TEST_F(CueWriterLengthsTest, ChainingDependsOnTheTrackType)
{
    struct Case
    {
        TrackType type;
        std::string message;
        std::vector<double> lengths;
    };
    // Cues at 0, 1 and 3 s lasting 2, 0.5 and 1 s.
    const std::vector<Case> cases{
        {TrackType::CueList, "Adjusted 2 cue length(s)", {1.0, 2.0, 1.0}},
        {TrackType::GoPlus, "Adjusted 1 cue length(s)", {1.0, 0.5, 1.0}},
        {TrackType::Temp, "Track type does not chain cue lengths", {2.0, 0.5, 1.0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(trackTypeName(c.type));
        auto* track = build.cueList(c.type, trackTypeName(c.type));
        build.cue(track, 0.0, 1.0, "", {}, 2.0);
        build.cue(track, 1.0, 2.0, "", {}, 0.5);
        build.cue(track, 3.0, 3.0, "", {}, 1.0);
        // On a cue list the first cue is cut from 2 to 1 s and the second stretched from 0.5 to 2
        // s, each reaching the next start. GoPlus only cuts the overlap, so the second keeps 0.5
        // s. The last cue has no next start and keeps 1 s in every case.
        const auto result = writer.chainCueDurations(track->guid());
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, c.message);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(track->item(i)->length(), c.lengths[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(undoLabels(sim).empty()) << "chaining makes no undo step of its own";
}

TEST_F(CueWriterLengthsTest, ChainedLengthsAreReportedOnceAndRefusedOnesAreNotCounted)
{
    auto* track = build.cueList();
    build.cue(track, 0.0, 1.0, "", {}, 1.0);
    build.cue(track, 1.0, 2.0, "", {}, 1.0);
    EXPECT_EQ(writer.chainCueDurations(track->guid()).message, "Cue lengths already chained");

    // The cue at 1 s now has to grow from 1 to 3 s to reach this one, which gives the refused call
    // something to do.
    build.cue(track, 4.0, 3.0);
    sim.refuse("SetMediaItemInfo_Value", "D_LENGTH");
    const auto refused = writer.chainCueDurations(track->guid());
    // A refused length does not fail the chaining. The count of 0 tells it apart from lengths that
    // were chained already.
    EXPECT_TRUE(refused.ok);
    EXPECT_EQ(refused.message, "Adjusted 0 cue length(s)");
    EXPECT_FALSE(writer.chainCueDurations("{00000000-0000-0000-0000-000000000000}").ok);
}

TEST_F(CueWriterLengthsTest, SpacingPushesCuesOneGapApartAndNewOnesGiveWay)
{
    auto* track = build.cueList();
    auto* a = build.cue(track, 0.0, 1.0);
    auto* b = build.cue(track, 0.01, 2.0);
    auto* c = build.cue(track, 0.02, 3.0);
    // Each gap is measured from the cue before at its new place: 0.01 goes to 0.04, then 0.02 goes
    // to 0.04 + 0.04 = 0.08. The first cue is not moved.
    EXPECT_EQ(writer.spaceCues(track->guid(), 1.0 / 25.0, {}), 2);
    EXPECT_DOUBLE_EQ(a->position(), 0.0);
    EXPECT_DOUBLE_EQ(b->position(), 0.04);
    EXPECT_DOUBLE_EQ(c->position(), 0.08);
    EXPECT_EQ(writer.spaceCues(track->guid(), 1.0 / 25.0, {}), 0);

    // At 0.05 s it lies between the cues at 0.04 and 0.08 s, too close to both. Because its GUID
    // is passed as new, it goes behind the later one, to 0.08 + 0.04 = 0.12, instead of pushing
    // that one on.
    auto* moved = build.cue(track, 0.05, 4.0);
    EXPECT_EQ(writer.spaceCues(track->guid(), 1.0 / 25.0, {moved->guid()}), 1);
    EXPECT_DOUBLE_EQ(c->position(), 0.08) << "the cue that stayed keeps its place";
    EXPECT_DOUBLE_EQ(moved->position(), 0.12);
    EXPECT_EQ(writer.spaceCues("{00000000-0000-0000-0000-000000000000}", 0.04, {}), 0);
    EXPECT_TRUE(undoLabels(sim).empty());
}

TEST_F(CueWriterLengthsTest, ACueLengthBelowTheMinimumStaysInTheRecord)
{
    auto* track = build.cueList(TrackType::Flash, "Flash");
    auto* item = build.cue(track, 1.0, 0.0, "Hit");
    // Zero is a valid length, but the item can't be shorter than 0.001 s. The two values differ
    // from here on: the item has the minimum and the record the length asked for.
    const auto result = writer.setCueDuration(track->guid(), item->guid(), 0.0);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Cue length updated");
    EXPECT_DOUBLE_EQ(item->length(), 0.001);
    const auto record = legacy::parseObject(build.cueRecord(item));
    EXPECT_EQ(legacy::numericProperty(*record, "duration"), Opt(0.0));
    EXPECT_EQ(build.storedCue(item).duration, 0.0);
    EXPECT_EQ(item->string(legacy::objectCopyKey), build.cueRecord(item));
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Set cue length"});
}

TEST_F(CueWriterLengthsTest, ASetLengthUpdatesTheRecordInPlace)
{
    auto* track = build.cueList(TrackType::Temp, "Temp");
    auto* item = build.cue(track, 2.0, 0.0, "Hold", {}, 1.0);
    // The bit 0x1000000 marks the colour as a custom one. Without it the item would count as
    // having none, and its blue would not reach the record.
    const int blue = api.nativeColorFromComponents(0, 0, 255) | 0x1000000;
    item->setValue("I_CUSTOMCOLOR", blue);
    // The old text has two properties that must go, a wrong trackGUID, a block to keep, and
    // neither position nor colour.
    const std::string old = R"({"name": "Hold", "guid": "{OLD}", "mediaItem": 7, "gma3Sync": {"kept": 1},
                                "trackGUID": "{ELSEWHERE}", "duration": 1})";
    build.record(legacy::cuesSection, item->guid(), old);
    ASSERT_TRUE(writer.setCueDuration(track->guid(), item->guid(), 2.5).ok);

    const auto record = legacy::parseObject(build.cueRecord(item));
    ASSERT_TRUE(record);
    auto* object = record->getDynamicObject();
    EXPECT_FALSE(object->hasProperty("guid"));
    EXPECT_FALSE(object->hasProperty("mediaItem"));
    EXPECT_EQ(legacy::numericProperty(*record, "duration"), Opt(2.5));
    // The old record had no position or colour; both are filled in from the item, while trackGUID
    // is corrected to the track the item is on.
    EXPECT_EQ(legacy::numericProperty(*record, "position"), Opt(2.0));
    EXPECT_EQ(legacy::numericProperty(*record, "color"), Opt(blue));
    EXPECT_EQ(legacy::stringProperty(*record, "trackGUID"), track->guid());
    EXPECT_EQ(legacy::stringProperty(legacy::objectProperty(*record, "gma3Sync"), "kept"), "1");
    EXPECT_EQ(legacy::stringProperty(*record, "name"), "Hold");
    EXPECT_EQ(item->string(legacy::objectCopyKey), build.cueRecord(item));
}

TEST_F(CueWriterLengthsTest, OnACueListTheOtherLengthsAreChainedInTheSameStep)
{
    auto* track = build.cueList();
    auto* first = build.cue(track, 0.0, 1.0, "", {}, 0.2);
    auto* last = build.cue(track, 2.0, 2.0, "", {}, 1.0);
    // The first cue is stretched from 0.2 to 2 s to reach the second. Both changes share one undo
    // step, so a single undo takes them back together.
    ASSERT_TRUE(writer.setCueDuration(track->guid(), last->guid(), 5.0).ok);
    EXPECT_DOUBLE_EQ(last->length(), 5.0);
    EXPECT_DOUBLE_EQ(first->length(), 2.0);
    EXPECT_EQ(undoLabels(sim).size(), 1u);
}

TEST_F(CueWriterLengthsTest, AnItemWithoutRecordOnlyChangesItsLength)
{
    auto* track = build.cueList();
    // The item has neither a central record nor an object copy, and setting its length must not
    // create them: that would turn a plain item into a cue.
    auto* bare = build.item(track, 1.0, 1.0);
    ASSERT_TRUE(writer.setCueDuration(track->guid(), bare->guid(), 3.0).ok);
    EXPECT_DOUBLE_EQ(bare->length(), 3.0);
    EXPECT_EQ(bare->string(legacy::objectCopyKey).value_or(""), "");
    EXPECT_EQ(build.cueRecord(bare), "");
}

TEST_F(CueWriterLengthsTest, BadLengthsAndMissingItemsChangeNothing)
{
    auto* track = build.cueList();
    auto* item = build.cue(track, 1.0, 1.0);
    // The image is used twice, for input refused up front and for a write that REAPER refuses
    // later.
    const auto before = projectImage(sim.activeProject());
    for (const double bad :
         {-0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(writer.setCueDuration(track->guid(), item->guid(), bad).message,
                  "Duration must be a finite number of zero or more");
    // The track's own GUID is a real one in the project but names no item, so the lookup has to
    // fail on it.
    EXPECT_EQ(writer.setCueDuration(track->guid(), track->guid(), 1.0).message,
              "Selected REAPER item no longer exists");
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    EXPECT_EQ(sim.calls().count("Undo_BeginBlock2"), 0);

    // From here the input is good and the refusal comes from REAPER. An undo block is therefore
    // open and gets the failed label, unlike the cases above, where none was begun.
    sim.refuse("SetMediaItemInfo_Value", "D_LENGTH");
    const auto refused = writer.setCueDuration(track->guid(), item->guid(), 2.0);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "REAPER rejected the new cue length");
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Set cue length (failed)"});
    EXPECT_EQ(projectImage(sim.activeProject()), before);
}

TEST_F(CueWriterLengthsTest, TheCursorPositionIsTheEditCursor)
{
    sim.activeProject().settings().editCursor = 12.5;
    EXPECT_DOUBLE_EQ(writer.currentCursorPosition(), 12.5);
}
} // namespace tvrn::testing
