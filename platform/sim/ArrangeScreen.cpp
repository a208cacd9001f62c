/*
 * Finds the track, area and item under a screen point from the lane and view figures in the
 * project settings. The y picks a lane and the x an area; itemAt then turns x into project time
 * and searches that lane's items.
 */
#include "sim/ArrangeScreen.h"

#include "sim/SimProject.h"

namespace tvrn::sim
{
namespace
{
SimTrack* laneAt(const SimProject& project, int y)
{
    const auto& s = project.settings();
    if (s.laneHeight <= 0 || y < s.laneTop)
        return nullptr;
    int top = s.laneTop;
    for (int i = 0; i < project.trackCount(); ++i)
    {
        SimTrack* track = project.track(i);
        // Hidden tracks take up no lane height, and a track without this value counts as shown.
        if (track->value("B_SHOWINTCP").value_or(1.0) == 0.0)
            continue;
        if (y < top + s.laneHeight)
            return track;
        top += s.laneHeight;
    }
    return nullptr;
}

double timeAt(const ProjectSettings& s, int x)
{
    // A view of 0 to 10 s across x 100 to 600 puts x 350 at 5 s.
    return s.viewStart + (x - s.arrangeLeft) * (s.viewEnd - s.viewStart) / (s.arrangeRight - s.arrangeLeft);
}
} // namespace

ScreenThing thingAt(const SimProject& project, int x, int y)
{
    const auto& s = project.settings();
    SimTrack* track = laneAt(project, y);
    if (track == nullptr)
        return {};
    if (x >= s.trackPanelLeft && x < s.arrangeLeft)
        return {track, "tcp"};
    if (x >= s.arrangeLeft && x < s.arrangeRight)
        return {track, "arrange"};
    return {};
}

SimItem* itemAt(const SimProject& project, int x, int y)
{
    const auto thing = thingAt(project, x, y);
    if (thing.area != "arrange")
        return nullptr;
    const double time = timeAt(project.settings(), x);
    SimItem* found = nullptr;
    for (int i = 0; i < thing.track->itemCount(); ++i)
    {
        SimItem* item = thing.track->item(i);
        // The end is exclusive, so touching items do not both match; where items overlap, the
        // later in track order wins.
        if (time >= item->position() && time < item->position() + item->length())
            found = item;
    }
    return found;
}
} // namespace tvrn::sim
