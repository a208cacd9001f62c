#pragma once

#include "sim/SimProject.h"

#include <memory>
#include <vector>

namespace tvrn::sim
{
// REAPER's project tabs: at least one, exactly one active.
class ProjectTabs
{
public:
    explicit ProjectTabs(World& world);

    SimProject& active() const { return *tabs[static_cast<std::size_t>(current)]; }
    int activeIndex() const { return current; }
    int count() const { return static_cast<int>(tabs.size()); }
    SimProject* at(int index) const;
    int indexOf(const SimProject* project) const;

    // A new tab at the end; it becomes active only when asked.
    SimProject& add(std::string path = {}, bool makeActive = false);
    bool select(const SimProject* project);
    // Closing the last tab leaves a new empty one, as REAPER does.
    bool close(const SimProject* project);

    // A null handle is the active project; a closed or foreign one is null.
    SimProject* resolve(ReaProject* handle) const;

private:
    World& world;
    std::vector<std::unique_ptr<SimProject>> tabs;
    int current = 0;
};
} // namespace tvrn::sim
