/*
 * Checks what happens when a cue takes over name and time from the console: whether the shift is
 * large enough to move the item, and how a moved cue is numbered and its list chained afterwards.
 * Both tests pass no console number, so the number that comes out follows from the cue's place on
 * the track.
 */
#include "writers/CueWriter.h"

#include "support/ProjectBuilder.h"
#include "support/SimFixture.h"

namespace tvrn::testing
{
namespace
{
class CueWriterConsoleCueTest : public SimFixture
{
protected:
    CueWriter writer{api};
};
} // namespace

TEST_F(CueWriterConsoleCueTest, TheConsolesTimeMovesTheCueOnlyWhenMoreThanAMicrosecondAway)
{
    struct Case
    {
        double shift;
        bool moves;
    };
    // Both directions on either side of 0.000001 s: 0.9 microseconds leaves the item exactly where
    // it was, 1.1 moves it. The undo label follows the same decision.
    const Case cases[] = {{0.0000009, false}, {-0.0000009, false}, {0.0000011, true}, {-0.0000011, true}};
    auto* track = build.cueList();
    double position = 1.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shift);
        auto* item = build.cue(track, position, position);
        ASSERT_TRUE(writer.takeConsoleCue(item->guid(), "Console", std::nullopt, c.shift).ok);
        EXPECT_EQ(item->position(), c.moves ? position + c.shift : position);
        EXPECT_EQ(undoLabels(sim).back(),
                  c.moves ? "TVRN: Move cue to the console's time" : "TVRN: Edit cue metadata");
        position += 1.0;
    }
}
TEST_F(CueWriterConsoleCueTest, ACueMovedPastItsNeighboursIsNumberedAndChainedByItsNewPlace)
{
    // REAPER puts the moved item in its place by position once the project is updated; nothing of
    // the write may go by the order the items were made in.
    auto* track = build.cueList();
    auto* one = build.cue(track, 1.0, 1.0, "One", {}, 0.5);
    auto* two = build.cue(track, 2.0, 2.0, "Two", {}, 0.5);
    auto* three = build.cue(track, 3.0, 3.0, "Three", {}, 0.5);
    // 1.0 + 2.5 puts the cue at 3.5 s, behind cues 2 and 3, so its number 1 would break the
    // ascending order and becomes 4.
    const auto result = writer.takeConsoleCue(one->guid(), "One", std::nullopt, 2.5);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Cue number 1 does not fit here and was changed to 4 to keep the cue list in "
                              "ascending order");
    EXPECT_EQ(track->item(0), two);
    EXPECT_EQ(track->item(1), three);
    EXPECT_EQ(track->item(2), one);
    EXPECT_EQ(build.storedNumbers(track), (std::vector<std::optional<double>>{2.0, 3.0, 4.0}));
    // Chained by the new order: 2 to 3 s gives 1.0, and 3 to 3.5 s gives 0.5.
    EXPECT_DOUBLE_EQ(two->length(), 1.0);
    EXPECT_DOUBLE_EQ(three->length(), 0.5);
}
} // namespace tvrn::testing
