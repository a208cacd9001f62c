#pragma once
// What a cue edit brings along inside its undo block: the edited name, number and fade time carried
// to the cues that share the number, on the track and on its console siblings, and cue lengths
// chained up to the next cue. Every change goes through the write's transaction. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "writers/WriteTransaction.h"

#include <optional>
#include <string>

namespace tvrn
{
class CueFollowUps
{
public:
    struct Mirror
    {
        double oldNumber = 0.0;
        std::string name;
        double newNumber = 0.0;
        std::optional<double> fadeTime;
        TrackType type = TrackType::CueList;
    };

    CueFollowUps(const ReaperApi& reaperApi, WriteTransaction& changes) : api(reaperApi), write(changes) {}

    // Every cue of the track numbered oldNumber, except the excluded item; the cues changed.
    int mirrorCueOnTrack(MediaTrack* track, const std::string& trackGuid, const std::string& excludedItemGuid,
                         const Mirror& mirror) const;
    // The same on every other track bound to the track's console sequence and of the same type.
    int mirrorCueToSiblings(ReaProject* project, MediaTrack* track, const std::string& trackGuid,
                            const Mirror& mirror) const;
    // Every cue lasts until the next one.
    void applyChainedDurations(MediaTrack* track) const;

private:
    const ReaperApi& api;
    WriteTransaction& write;
};
} // namespace tvrn
