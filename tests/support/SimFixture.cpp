#include "support/SimFixture.h"

#include "host/UndoConfig.h"
#include "support/ProjectImage.h"

namespace tvrn::testing
{
void UndoHookFixture::SetUp()
{
    ASSERT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api));
}

void UndoHookFixture::TearDown()
{
    host::unregisterUndoConfig(sim.pluginInfo());
}

sim::SimItem* itemIfAt(sim::SimTrack* track, double position)
{
    for (int i = 0; i < track->itemCount(); ++i)
        if (track->item(i)->position() == position)
            return track->item(i);
    return nullptr;
}

sim::SimItem* itemAt(sim::SimTrack* track, double position)
{
    auto* item = itemIfAt(track, position);
    if (item == nullptr)
        ADD_FAILURE() << "no item at " << position;
    return item;
}

std::vector<std::string> undoLabels(sim::SimReaper& sim)
{
    std::vector<std::string> labels;
    for (const auto* state : sim.undo().history(sim.activeProject()).states())
        labels.push_back(state->label);
    return labels;
}

std::string lastUndoState(sim::SimReaper& sim)
{
    const auto& states = sim.undo().history(sim.activeProject()).states();
    if (states.empty())
        return {};
    return states.back()->label + " " + std::to_string(states.back()->flags);
}

WriteResult stepWithUndoAndRedo(sim::SimReaper& sim, const std::string& label, int flags,
                                const std::function<WriteResult()>& write)
{
    auto& project = sim.activeProject();
    const auto before = projectImage(project);
    const auto states = undoLabels(sim).size();
    const auto result = write();
    EXPECT_TRUE(result.ok) << label << ": " << result.message;
    EXPECT_EQ(undoLabels(sim).size(), states + 1) << label;
    EXPECT_EQ(lastUndoState(sim), label + " " + std::to_string(flags));
    const auto after = projectImage(project);

    EXPECT_TRUE(sim.undo().undo(project)) << label;
    EXPECT_EQ(projectImage(project), before) << "one undo takes back the whole of: " << label;
    EXPECT_TRUE(sim.undo().redo(project)) << label;
    EXPECT_EQ(projectImage(project), after) << "one redo brings back the whole of: " << label;
    return result;
}
} // namespace tvrn::testing
