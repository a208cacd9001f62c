#pragma once
// What lies under a screen point in REAPER's main window, from the project's lane layout.

#include <string>

namespace tvrn::sim
{
class SimProject;
class SimTrack;
class SimItem;

struct ScreenThing
{
    SimTrack* track = nullptr;
    // "tcp" over the track panel, "arrange" over a track's lane; empty elsewhere.
    std::string area;
};

ScreenThing thingAt(const SimProject& project, int x, int y);
// The item under the point in a lane of the arrange view; the later one where items overlap.
SimItem* itemAt(const SimProject& project, int x, int y);
} // namespace tvrn::sim
