/*
 * Walks the current project's tracks once, looks each up by its GUID in the given map, and writes
 * panel and mixer visibility only where REAPER's value differs. The arrange view is refreshed at
 * most once, after the loop.
 */
#include "model/TrackVisibility.h"

namespace tvrn
{
bool TrackVisibility::apply(const std::map<std::string, bool>& visibleByGuid) const
{
    if (visibleByGuid.empty())
        return false;
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return false;
    bool changed = false;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        MediaTrack* track = api.track(project, i);
        if (track == nullptr)
            continue;
        const auto listed = visibleByGuid.find(api.trackGuid(track));
        if (listed == visibleByGuid.end())
            continue;
        const double wanted = listed->second ? 1.0 : 0.0;
        if (api.trackValue(track, "B_SHOWINTCP") != wanted)
        {
            api.setTrackValue(track, "B_SHOWINTCP", wanted);
            changed = true;
        }
        // Runs for shown and hidden entries alike; unlisted tracks keep their place in the mixer.
        if (api.trackValue(track, "B_SHOWINMIXER") > 0.5)
        {
            api.setTrackValue(track, "B_SHOWINMIXER", 0.0);
            changed = true;
        }
    }
    if (changed)
        api.refreshArrange();
    return changed;
}
} // namespace tvrn
