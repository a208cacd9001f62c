#pragma once
// Cue-list projects for the cue writer's tests, built as the writers leave them (records centrally
// and as object copies, labels in the notes), and the cues read back by decoding their records.

#include "model/ProjectSnapshot.h"
#include "model/support/ProjectBuilder.h"
#include "sim/SimReaper.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn::testing
{
class CueProject
{
public:
    explicit CueProject(sim::SimReaper& sim);

    ProjectBuilder& builder() { return build; }
    // A typed track; bound to a console sequence when sequenceGuid is given.
    sim::SimTrack* list(TrackType type = TrackType::CueList, const std::string& name = "Lights",
                        const std::string& sequenceGuid = {});
    sim::SimItem* cue(sim::SimTrack* track, double position, std::optional<double> number,
                      const std::string& name = {}, std::vector<std::string> tags = {},
                      double duration = 1.0);

    // The cue as its central record says, at the item's position and length.
    CueEvent stored(sim::SimItem* item) const;
    std::string central(sim::SimItem* item) const;
    // The numbers of the track's cues in item order, from their central records.
    std::vector<std::optional<double>> numbers(sim::SimTrack* track) const;

private:
    sim::SimReaper& sim;
    ProjectBuilder build;
};

// The undo labels of the active project, oldest first.
std::vector<std::string> undoLabels(sim::SimReaper& sim);
} // namespace tvrn::testing
