/*
 * Prepares the simulated REAPER and judges edits by its undo history. The checks take an image of
 * the active project and its undo position before the edit, run it, and compare afterwards.
 * stepWithUndoAndRedo puts its write inside expectOneUndoStep, so result, label and flags are
 * checked before undo and redo are tried.
 */
#include "support/SimFixture.h"

#include "host/UndoConfig.h"
#include "support/ProjectImage.h"
#include "writers/TrackStyle.h"

namespace tvrn::testing
{
SimFixture::SimFixture()
{
    sim.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
}

void UndoHookFixture::SetUp()
{
    // A fatal failure here makes GoogleTest skip the test body; TearDown still runs.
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
    // ADD_FAILURE does not end the test, so the caller still receives null and must not
    // dereference it unchecked.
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

int undoPosition(sim::SimReaper& sim)
{
    return sim.undo().history(sim.activeProject()).position();
}

void expectOneUndoStep(sim::SimReaper& sim, const std::function<void()>& edit)
{
    auto& project = sim.activeProject();
    const auto before = projectImage(project);
    const auto position = undoPosition(sim);
    edit();
    // Leaves this function when the count is off, so that undo and redo are not tried on some
    // other state. The caller carries on.
    ASSERT_EQ(undoPosition(sim), position + 1) << "one undo state";
    const auto after = projectImage(project);

    EXPECT_TRUE(sim.undo().undo(project));
    EXPECT_EQ(projectImage(project), before) << "one undo takes back the whole step";
    EXPECT_TRUE(sim.undo().redo(project));
    EXPECT_EQ(projectImage(project), after) << "one redo brings back the whole step";
}

void expectNothingWritten(sim::SimReaper& sim, const std::function<void()>& edit)
{
    const auto before = projectImage(sim.activeProject());
    const auto position = undoPosition(sim);
    edit();
    EXPECT_EQ(undoPosition(sim), position);
    EXPECT_EQ(projectImage(sim.activeProject()), before);
}

WriteResult stepWithUndoAndRedo(sim::SimReaper& sim, const std::string& label, int flags,
                                const std::function<WriteResult()>& write)
{
    // Filled by reference from inside the lambda, because expectOneUndoStep takes an edit that
    // returns nothing.
    WriteResult result;
    SCOPED_TRACE(label);
    expectOneUndoStep(sim,
                      [&]
                      {
                          result = write();
                          EXPECT_TRUE(result.ok) << result.message;
                          EXPECT_EQ(lastUndoState(sim), label + " " + std::to_string(flags));
                      });
    return result;
}
} // namespace tvrn::testing
