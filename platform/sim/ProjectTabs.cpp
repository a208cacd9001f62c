/*
 * Owns the open projects and keeps current a valid index into them. The constructor adds the first
 * tab and close replaces the last one, so active() has a project to return between calls.
 */
#include "sim/ProjectTabs.h"

namespace tvrn::sim
{
ProjectTabs::ProjectTabs(World& w) : world(w)
{
    add();
}

SimProject* ProjectTabs::at(int index) const
{
    return index < 0 || index >= count() ? nullptr : tabs[static_cast<std::size_t>(index)].get();
}

int ProjectTabs::indexOf(const SimProject* project) const
{
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].get() == project)
            return static_cast<int>(i);
    return -1;
}

SimProject& ProjectTabs::add(std::string path, bool makeActive)
{
    tabs.push_back(std::make_unique<SimProject>(world, std::move(path)));
    if (makeActive)
        current = count() - 1;
    return *tabs.back();
}

bool ProjectTabs::select(const SimProject* project)
{
    const int index = indexOf(project);
    if (index < 0)
        return false;
    current = index;
    return true;
}

bool ProjectTabs::close(const SimProject* project)
{
    const int index = indexOf(project);
    if (index < 0)
        return false;
    // Ownership goes to the graveyard; the erase below removes the emptied pointer.
    world.graveyard.bury(std::move(tabs[static_cast<std::size_t>(index)]));
    tabs.erase(tabs.begin() + index);
    if (tabs.empty())
        add();
    // Closing tab 0 of 3 while current is 2 moves it to 1, on the same project. Closing tab 2
    // itself also gives 1, now the new last tab.
    if (current > index || current >= count())
        --current;
    return true;
}

SimProject* ProjectTabs::resolve(ReaProject* handle) const
{
    if (handle == nullptr)
        return &active();
    // The handle is checked against the live projects before it is cast, so a closed one is not
    // dereferenced.
    return world.liveness.is(handle, Kind::project) ? reinterpret_cast<SimProject*>(handle) : nullptr;
}
} // namespace tvrn::sim
