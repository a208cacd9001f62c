#pragma once
// The edit batch's operations on REAPER's own timeline: markers and regions, the tempo map and the
// project start. They change REAPER's objects directly, inside the batch's undo block, and touch no
// stored record. Markers and regions are named by the GUID REAPER gives them ("MARKER_GUID:" and
// the enumeration index), which stays with the marker while its index moves. Message thread only.

#include "host/ReaperApi.h"
#include "link/BatchOperation.h"
#include "link/BatchRefs.h"

#include <optional>
#include <string>

namespace tvrn::link
{
class TimelineOperations
{
public:
    TimelineOperations(const ReaperApi& api, ReaProject* project, BatchRefs& refs);

    // None when the operation is none of these.
    std::optional<OperationResult> run(const BatchOperation& op) const;

private:
    OperationResult create(const BatchOperation& op, bool region) const;
    OperationResult edit(const BatchOperation& op, bool region) const;
    OperationResult remove(const BatchOperation& op) const;
    OperationResult replaceTempo(const BatchOperation& op) const;
    OperationResult setProjectStart(const BatchOperation& op) const;
    // The enumeration index of the marker or region with the GUID; -1 when none has it.
    int markerIndex(const std::string& guid) const;

    const ReaperApi& api;
    ReaProject* project;
    BatchRefs& refs;
};

// "#rrggbb" (either case) as REAPER's native colour with its custom-colour flag; 0, REAPER's default
// colour, for any other text.
int colourFromText(const ReaperApi& api, const std::string& text);
} // namespace tvrn::link
