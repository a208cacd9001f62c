#include "model/TrackVisibility.h"

namespace tvrn
{
bool TrackVisibility::apply(const std::map<std::string, bool>& visibleByGuid) const
{
    if (visibleByGuid.empty())
        return false;
    std::string path;
    ReaProject* project = reaper.currentProject(path);
    if (project == nullptr)
        return false;
    bool changed = false;
    const int count = reaper.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        MediaTrack* track = reaper.track(project, i);
        if (track == nullptr)
            continue;
        const auto listed = visibleByGuid.find(reaper.trackGuid(track));
        if (listed == visibleByGuid.end())
            continue;
        const double wanted = listed->second ? 1.0 : 0.0;
        if (reaper.trackValue(track, "B_SHOWINTCP") != wanted)
        {
            reaper.setTrackValue(track, "B_SHOWINTCP", wanted);
            changed = true;
        }
        if (reaper.trackValue(track, "B_SHOWINMIXER") > 0.5)
        {
            reaper.setTrackValue(track, "B_SHOWINMIXER", 0.0);
            changed = true;
        }
    }
    if (changed)
        reaper.refreshArrange();
    return changed;
}
} // namespace tvrn
