#pragma once
// The track views a run of cue creations shares, one per cue-list track it creates on. The batch
// that holds it drops them (clear()) before anything else changes the project; a creation that
// rolls back or leaves its view stale drops that one. Message thread only.

#include "host/ReaperApi.h"
#include "writers/CueTrackView.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tvrn
{
class CueCreationBatch
{
public:
    // The view of the track, read now when there is none yet; null when the track does not fit one.
    CueTrackView* viewOf(const ReaperApi& api, const std::string& trackGuid, MediaTrack* track);
    void forget(const std::string& trackGuid);
    void clear();

private:
    std::unordered_map<std::string, std::unique_ptr<CueTrackView>> views;
};
} // namespace tvrn
