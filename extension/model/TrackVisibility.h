#pragma once
// Shows or hides listed tracks in REAPER's track panel, and keeps them out of the mixer. Message
// thread only.

#include "host/ReaperApi.h"

#include <map>
#include <string>

namespace tvrn
{
class TrackVisibility
{
public:
    explicit TrackVisibility(const ReaperApi& reaperApi) : api(reaperApi) {}

    // Keys are exact GUID texts; true when anything was written.
    bool apply(const std::map<std::string, bool>& visibleByGuid) const;

private:
    const ReaperApi& api;
};
} // namespace tvrn
