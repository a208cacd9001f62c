/*
 * Checks the look given to tracks and items: colours, layouts, the header effect with its embedded
 * interface, and the slot number each header holds for its track. Styling makes several separate
 * host calls, and their results are folded into one success value. Some tests refuse a host call
 * to show what still happens afterwards, and others count calls to show that needless writes are
 * left out.
 */
#include "writers/TrackStyle.h"

#include "support/SimFixture.h"

namespace tvrn::detail
{
namespace
{
class TrackStyleTest : public testing::SimFixture
{
protected:
    // Splits 0xRRGGBB into its parts and lets the host pack them, since the native byte order
    // depends on the platform. For example, 0x9CAFB7 gives 156, 175 and 183.
    int nativeOf(int rgb)
    {
        return api.nativeColorFromComponents((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    double colourValue(sim::SimTrack* track) { return *track->value("I_CUSTOMCOLOR"); }
    // Reads the last line that follows the header effect's block, or gives an empty string when
    // the track has no header.
    std::string headerWak(sim::SimTrack* track)
    {
        const int fx = track->findEffect(headerEffectName);
        return fx < 0 ? std::string() : track->effect(fx)->trailer.back();
    }
};
} // namespace

TEST_F(TrackStyleTest, StyleTableOfSequenceTracks)
{
    struct Row
    {
        TrackType type;
        std::string icon;
        int colour;
    };
    // The last row is a value outside the enumeration; it falls back to no icon and colour 0.
    const std::vector<Row> rows{{TrackType::CueList, "ZOLV-Reaper-CueList.png", 0xEAD2AC},
                                {TrackType::Flash, "ZOLV-Reaper-Flash.png", 0x9CAFB7},
                                {TrackType::Temp, "ZOLV-Reaper-Temp.png", 0x0BC2AC},
                                {TrackType::GoPlus, "ZOLV-Reaper-Go.png", 0xE6B89C},
                                {TrackType::Top, "ZOLV-Reaper-Top.png", 0xAA9EC1},
                                {TrackType::TopRelease, "ZOLV-Reaper-TopRelease.png", 0x9898BC},
                                {TrackType::Video, "ZOLV-Reaper-Video.png", 0x5CBF73},
                                {TrackType::Command, "ZOLV-Reaper-Command.png", 0xD4C46A},
                                {static_cast<TrackType>(9), "", 0}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(trackStyle(row.type).icon, row.icon);
        EXPECT_EQ(trackStyle(row.type).colour, row.colour) << row.icon;
    }
}

TEST_F(TrackStyleTest, ItemStyleMarksTheItemsOwnLine)
{
    auto* t = build.track("Cues");
    auto* plain = build.item(t, 0, 1);
    // The note holds the same text as a real flags line and must come through untouched.
    plain->setString("P_NOTES", "IMGRESOURCEFLAGS 7");
    EXPECT_TRUE(applyTvrnItemStyle(api, plain->handle()));
    EXPECT_EQ(plain->data().imageResourceFlags, "2");
    EXPECT_EQ(plain->string("P_NOTES"), "IMGRESOURCEFLAGS 7");

    auto* flagged = build.item(t, 2, 1);
    auto chunk = flagged->stateChunk();
    // Inserting before the last closing mark makes this the item's own line and not part of a
    // nested block.
    ASSERT_TRUE(flagged->applyStateChunk(chunk.insert(chunk.rfind('>'), "IMGRESOURCEFLAGS 5\n")));
    EXPECT_TRUE(applyTvrnItemStyle(api, flagged->handle()));
    EXPECT_EQ(flagged->data().imageResourceFlags, "2");

    // An unreadable chunk is never written back.
    sim.refuse("GetItemStateChunk", {}, sim::RefuseMode::always);
    // Cleared so that the count below covers this one call and not the successful styling above.
    sim.calls().clear();
    EXPECT_FALSE(applyTvrnItemStyle(api, plain->handle()));
    EXPECT_EQ(sim.calls().count("SetItemStateChunk"), 0);
}

TEST_F(TrackStyleTest, SequenceTrackStyle)
{
    auto* t = build.track("Lights");
    t->setString("P_ICON", "old.png");
    EXPECT_TRUE(applyLegacyTrackStyle(api, t->handle(), TrackType::Flash));
    EXPECT_EQ(t->effectCount(), 1);
    EXPECT_EQ(headerWak(t), "WAK 0 1");
    // The old icon is cleared and not replaced, even though the style table lists one for this
    // type.
    EXPECT_EQ(t->string("P_ICON"), "");
    EXPECT_EQ(t->string("P_TCP_LAYOUT"), "ZOLV - TVRN");
    EXPECT_EQ(t->string("P_MCP_LAYOUT"), "ZOLV - CueList");
    EXPECT_EQ(t->value("B_SHOWINMIXER"), 0.0);
    // REAPER uses a custom colour only when the 0x1000000 bit is set. That is why the bit is also
    // expected with colour 0 below, which would otherwise mean no custom colour.
    EXPECT_EQ(colourValue(t), nativeOf(0x9CAFB7) | 0x1000000);

    // The header is found rather than added again, and its shown interface is not rewritten.
    sim.calls().clear();
    EXPECT_TRUE(applyLegacyTrackStyle(api, t->handle(), static_cast<TrackType>(0)));
    EXPECT_EQ(t->effectCount(), 1);
    EXPECT_EQ(sim.calls().count("SetTrackStateChunk"), 0);
    EXPECT_EQ(colourValue(t), nativeOf(0) | 0x1000000);
    EXPECT_EQ(t->string("P_MCP_LAYOUT"), "ZOLV - CueList");
}

TEST_F(TrackStyleTest, EveryStyleStepRunsWhenOneIsRefused)
{
    auto* t = build.track("Lights");
    // The icon and the header effect are both refused. The result is false, yet the layouts and
    // the mixer setting must still be applied.
    sim.refuse("GetSetMediaTrackInfo_String", "P_ICON", sim::RefuseMode::once);
    sim.refuse("TrackFX_AddByName");
    EXPECT_FALSE(applyLegacyTrackStyle(api, t->handle(), TrackType::CueList));
    EXPECT_EQ(t->effectCount(), 0);
    EXPECT_EQ(t->string("P_TCP_LAYOUT"), "ZOLV - TVRN");
    EXPECT_EQ(t->string("P_MCP_LAYOUT"), "ZOLV - CueList");
    EXPECT_EQ(t->value("B_SHOWINMIXER"), 0.0);
}

TEST_F(TrackStyleTest, TimecodeFolderStyle)
{
    auto* t = build.track("Show", 1);
    EXPECT_TRUE(applyTimecodeGroupStyle(api, t->handle()));
    EXPECT_EQ(headerWak(t), "WAK 0 1");
    EXPECT_EQ(t->string("P_TCP_LAYOUT"), "ZOLV - TVRN");
    // Unlike a sequence track, a folder gets no mixer layout.
    EXPECT_EQ(t->string("P_MCP_LAYOUT"), "");
    EXPECT_EQ(t->value("B_SHOWINMIXER"), 0.0);
    EXPECT_EQ(colourValue(t), nativeOf(0x2E86DE) | 0x1000000);

    sim.refuse("SetMediaTrackInfo_Value", "B_SHOWINMIXER", sim::RefuseMode::once);
    EXPECT_FALSE(applyTimecodeGroupStyle(api, t->handle()));
}

TEST_F(TrackStyleTest, HeaderSlotsFollowTrackIndices)
{
    build.track("0");
    auto* one = build.track("1");
    build.track("2");
    auto* three = build.track("3");
    // 1.7 on the track at index 1 counts as up to date, because its whole part is 1; rounding to 2
    // would cause a rewrite.
    one->effect(one->addEffect(headerEffectName))->params[0] = 1.7;
    // Puts the header second in the chain, so a sync that assumed effect 0 would write to the
    // wrong effect.
    three->addEffect("Other");
    three->effect(three->addEffect(headerEffectName))->params[0] = 0;

    EXPECT_EQ(syncHeaderSlotParameters(api, nullptr), 1);
    EXPECT_EQ(one->effect(0)->params[0], 1.7);
    EXPECT_EQ(three->effect(1)->params[0], 3);
    EXPECT_EQ(three->effect(0)->params[0], 0);
    EXPECT_EQ(syncHeaderSlotParameters(api, nullptr), 0);

    // After the move, three is at index 0 and one at index 2, so both slots are out of date. The
    // refused write leaves three at 3, the sync goes on to set one to 2, and only the write that
    // succeeded is counted.
    sim.project(nullptr)->moveTrack(three, 0);
    sim.refuse("TrackFX_SetParam", {}, sim::RefuseMode::once);
    EXPECT_EQ(syncHeaderSlotParameters(api, nullptr), 1);
    EXPECT_EQ(three->effect(1)->params[0], 3);
    EXPECT_EQ(one->effect(0)->params[0], 2);
}
} // namespace tvrn::detail
