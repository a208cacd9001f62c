#pragma once
// A simulated REAPER with the extension's binding over it and the project builder on its active
// project.

#include "host/ReaperApi.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::testing
{
class SimFixture : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectBuilder build{sim};
};

// The undo labels of the active project, oldest first.
std::vector<std::string> undoLabels(sim::SimReaper& sim);
} // namespace tvrn::testing
