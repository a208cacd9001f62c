#include "support/SimFixture.h"

namespace tvrn::testing
{
std::vector<std::string> undoLabels(sim::SimReaper& sim)
{
    std::vector<std::string> labels;
    for (const auto* state : sim.undo().history(sim.activeProject()).states())
        labels.push_back(state->label);
    return labels;
}
} // namespace tvrn::testing
