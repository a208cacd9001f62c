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
} // namespace tvrn::testing
