/*
 * Checks that a cue moved onto the start of another cue in its list is set one frame later while
 * the other stays put. Each test places cues in the simulated project, moves them as a user would
 * and calls run, which returns 2 when two cues gave way and 0 when nothing had to.
 */
#include "ui/CueChaining.h"

#include "support/SimFixture.h"
#include "support/UserEdits.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
struct CueChainingTest : testing::UndoHookFixture
{
    ProjectReader reader{api};
    ProjectWriter writer{api};
    CueChaining chaining{api, reader, writer};
    testing::UserEdits user{sim};
};

TEST_F(CueChainingTest, AMovedCueGivesWayByOneFrameOfItsTimecode)
{
    Timecode act;
    act.name = "Act 1";
    act.number = 1;
    act.fps = 25.0;
    const std::string timecode = build.timecode(act);
    sim::SimTrack* inAct = build.cueListIn(timecode, "Act lights", 1);
    sim::SimItem* first = build.cue(inAct, 4.0, 1.0, "One");
    sim::SimItem* second = build.cue(inAct, 8.0, 2.0, "Two");
    sim::SimTrack* loose = build.cueList(TrackType::CueList, "Loose");
    sim::SimItem* looseFirst = build.cue(loose, 4.0, 1.0, "One");
    sim::SimItem* looseSecond = build.cue(loose, 8.0, 2.0, "Two");
    EXPECT_EQ(chaining.run(), 0);

    // The later cue moves back in one list and the earlier one forward in the other, so neither
    // time nor creation order can decide which gives way.
    user.moveItem(second, inAct, 4.0);
    user.moveItem(looseFirst, loose, 8.0);
    EXPECT_EQ(chaining.run(), 2);
    EXPECT_EQ(first->position(), 4.0);
    // One frame at 25 fps is 0.04 s, so the cue lands at 4.04.
    EXPECT_NEAR(second->position(), 4.0 + 1.0 / 25.0, 1e-9) << "the timecode's rate";
    EXPECT_EQ(looseSecond->position(), 8.0);
    EXPECT_NEAR(looseFirst->position(), 8.0 + 1.0 / api.projectFrameRate(nullptr), 1e-9)
        << "the project's rate";
    EXPECT_EQ(chaining.run(), 0) << "spaced once";
}

TEST_F(CueChainingTest, CommandTracksAreNeverSpaced)
{
    sim::SimTrack* commands = build.cueList(TrackType::Command, "Commands");
    build.cue(commands, 4.0, 1.0, "One");
    sim::SimItem* second = build.cue(commands, 8.0, 2.0, "Two");
    EXPECT_EQ(chaining.run(), 0);
    // The same overlap as above; only the track type differs.
    user.moveItem(second, commands, 4.0);
    EXPECT_EQ(chaining.run(), 0);
    EXPECT_EQ(second->position(), 4.0);
}
} // namespace
} // namespace tvrn::ui
