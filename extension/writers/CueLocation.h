#pragma once
// The REAPER objects a cue write works on, found afresh for every write.

#include "host/ReaperApi.h"

#include <string>

namespace tvrn
{
struct CueLocation
{
    ReaProject* project = nullptr;
    MediaTrack* track = nullptr;
    MediaItem* item = nullptr;
    // The user message of the first object missing; empty when everything was found.
    std::string failure;

    bool found() const { return failure.empty(); }

    // The current project and the track.
    static CueLocation ofTrack(const ReaperApi& api, const std::string& trackGuid);
    // The current project, the track and the item on it; a missing track counts as a missing item.
    static CueLocation ofItem(const ReaperApi& api, const std::string& trackGuid,
                              const std::string& itemGuid);
};
} // namespace tvrn
