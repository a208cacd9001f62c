#include "model/TrackVisibility.h"

#include "sim/SimReaper.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
// A listed track leaves the mixer even when its arrange visibility is already the one asked for.
TEST(TrackVisibilityTest, AListedTrackLeavesTheMixerWhateverItsArrangeVisibility)
{
    for (const bool visible : {false, true})
    {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        sim::SimReaper sim;
        const ReaperApi api{sim.pluginInfo()};
        sim::SimTrack* track = sim.activeProject().addTrack("A");
        track->setValue("B_SHOWINTCP", visible ? 1.0 : 0.0);
        track->setValue("B_SHOWINMIXER", 1.0);

        EXPECT_TRUE(TrackVisibility(api).apply({{track->guid(), visible}}));
        EXPECT_EQ(track->value("B_SHOWINTCP"), visible ? 1.0 : 0.0);
        EXPECT_EQ(track->value("B_SHOWINMIXER"), 0.0);
        EXPECT_EQ(sim.calls().count("UpdateArrange"), 1);
    }
}
} // namespace
} // namespace tvrn
