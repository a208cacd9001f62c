#pragma once
// REAPER's project markers turned into cues on a sequence track, cues turned into markers, and
// markers and regions moved by an offset. Conversions are bulk writes: each marker or cue becomes a
// cue or marker whole or not at all, and the result counts them; a move brings back every marker it
// took away when REAPER refuses part of it. Holds only the API; message thread only (asserted at every
// entry).

#include "host/ReaperApi.h"
#include "model/WriteResult.h"

#include <optional>
#include <string>

namespace tvrn
{
// What moveMarkers shifts.
enum class MarkerMoveScope : int
{
    AllMarkers = 0,
    MarkersAndRegions = 1,
    MarkersInRange = 2,
    RegionAndMarkersInRange = 3,
};

class MarkerWriter
{
public:
    // New cue items, their records, and the cues a replace removes.
    static constexpr int toCuesFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG;
    // Markers and regions are miscellaneous project state.
    static constexpr int markerFlags = UNDO_STATE_MISCCFG;

    explicit MarkerWriter(const ReaperApi& reaperApi) : api(reaperApi) {}

    // The range counts only when both ends are given (from <= position <= to); replace removes the
    // track's cues once a marker has become a cue.
    WriteResult convertMarkersToCues(const std::string& trackGuid, std::optional<double> from,
                                     std::optional<double> to, bool replace) const;
    WriteResult convertCuesToMarkers(const std::string& trackGuid, std::optional<double> from,
                                     std::optional<double> to) const;
    // regionIndex is the displayed number of the region scope 3 moves.
    WriteResult moveMarkers(MarkerMoveScope scope, double offset, std::optional<double> from,
                            std::optional<double> to, int regionIndex) const;

private:
    const ReaperApi& api;
};
} // namespace tvrn
