/*
 * Checks what follows from a change of length or position: the chaining of the other cues after
 * one length is set, and the dirty mark and redraw after cues are spaced. The second test counts
 * calls made to the simulated REAPER, so its three spacing calls build on each other and must stay
 * in this order.
 */
#include "writers/CueWriter.h"

#include "support/ProjectBuilder.h"
#include "support/SimFixture.h"

namespace tvrn::testing
{
namespace
{
class CueWriterFollowUpsTest : public SimFixture
{
protected:
    CueWriter writer{api};
};
} // namespace

TEST_F(CueWriterFollowUpsTest, SettingOneLengthChainsTheOtherCuesOnlyOnACueList)
{
    struct Case
    {
        TrackType type;
        double firstLength;
    };
    // Cues at 0 and 2 s lasting 0.5 s; the second is set to 3 s. Chaining would stretch the first to 2 s.
    const Case cases[] = {
        {TrackType::CueList, 2.0}, {TrackType::Flash, 0.5}, {TrackType::Temp, 0.5}, {TrackType::GoPlus, 0.5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(trackTypeName(c.type));
        auto* track = build.cueList(c.type, trackTypeName(c.type));
        auto* first = build.cue(track, 0.0, 1.0, "", {}, 0.5);
        auto* second = build.cue(track, 2.0, 2.0, "", {}, 0.5);
        ASSERT_TRUE(writer.setCueDuration(track->guid(), second->guid(), 3.0).ok);
        EXPECT_DOUBLE_EQ(second->length(), 3.0);
        EXPECT_DOUBLE_EQ(first->length(), c.firstLength);
    }
}

TEST_F(CueWriterFollowUpsTest, SpacingMarksTheProjectDirtyAndRefreshesWhenACueMoved)
{
    auto* track = build.cueList();
    build.cue(track, 0.0, 1.0);
    build.cue(track, 1.0, 2.0);
    // The cues are 1 s apart, far more than the 0.04 s gap, so nothing moves and nothing is
    // marked.
    EXPECT_EQ(writer.spaceCues(track->guid(), 0.04, {}), 0);
    EXPECT_EQ(sim.calls().count("MarkProjectDirty"), 0);
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 0);

    build.cue(track, 1.01, 3.0);
    // The cue at 1.01 s has to go to 1.04 s. The refusal holds for one call only, so the same
    // spacing call succeeds the next time.
    sim.refuse("SetMediaItemInfo_Value", "D_POSITION", sim::RefuseMode::once);
    EXPECT_EQ(writer.spaceCues(track->guid(), 0.04, {}), 0) << "a refused move is no move";
    EXPECT_EQ(sim.calls().count("MarkProjectDirty"), 0);
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 0);

    EXPECT_EQ(writer.spaceCues(track->guid(), 0.04, {}), 1);
    // A count of 1 also shows that the two earlier calls added nothing.
    EXPECT_EQ(sim.calls().count("MarkProjectDirty"), 1);
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 1);
}
} // namespace tvrn::testing
