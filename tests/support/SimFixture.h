#pragma once
// A simulated REAPER with the extension's binding over it and the project builder on its active
// project.

#include "host/ReaperApi.h"
#include "model/WriteResult.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tvrn::testing
{
class SimFixture : public ::testing::Test
{
protected:
    SimFixture();

    // As on a machine with the extension installed: its JSFX "TVRN Header" is in the Effects folder.
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectBuilder build{sim};
};

// With the extension's undo-state hook installed, as REAPER has it after start-up, so that undo and
// redo bring the project's records back with the tracks and items.
class UndoHookFixture : public SimFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The track's item at exactly this position (items enumerate in position order, never by creation),
// or null; itemAt also reports a test failure when there is none.
sim::SimItem* itemIfAt(sim::SimTrack* track, double position);
sim::SimItem* itemAt(sim::SimTrack* track, double position);

// The undo labels of the active project, oldest first.
std::vector<std::string> undoLabels(sim::SimReaper& sim);
// The active project's newest undo state as "label flags"; empty when there is none.
std::string lastUndoState(sim::SimReaper& sim);

// The active project's place in its undo history: one more after each new undo state.
int undoPosition(sim::SimReaper& sim);
// One committed user edit: exactly one new undo state; one undo brings the active project back as it
// was before the edit, and one redo as it was after it.
void expectOneUndoStep(sim::SimReaper& sim, const std::function<void()>& edit);
// An edit refused before anything was written: no undo state, the active project unchanged.
void expectNothingWritten(sim::SimReaper& sim, const std::function<void()>& edit);

// One user step of a scenario: the write must succeed with exactly one new undo state of this label
// and these flags; one undo must bring the active project back as it was before the step, and one
// redo as it was after it. Answers the write's result.
WriteResult stepWithUndoAndRedo(sim::SimReaper& sim, const std::string& label, int flags,
                                const std::function<WriteResult()>& write);
} // namespace tvrn::testing
