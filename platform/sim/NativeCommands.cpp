#include "sim/NativeCommands.h"

#include "sim/SimReaper.h"

namespace tvrn::sim
{
bool NativeCommands::run(int command, SimProject& project)
{
    switch (command)
    {
    case undo:
        sim.undo().undo(project);
        return true;
    case redo:
        sim.undo().redo(project);
        return true;
    case removeTracks:
        removeSelectedTracks(project);
        return true;
    case removeFocused:
        if (sim.host().cursorContext == 1)
            removeSelectedItems(project);
        else if (sim.host().cursorContext == 0)
            removeSelectedTracks(project);
        return true;
    case itemNotes:
        ++notesOpened;
        return true;
    default:
        return false;
    }
}

void NativeCommands::removeSelectedTracks(SimProject& project)
{
    const auto selected = project.selectedTracks();
    if (selected.empty())
        return;
    sim.undo().beginBlock(project);
    for (auto* t : selected)
    {
        const int index = project.indexOf(t);
        const double depth = *t->value("I_FOLDERDEPTH");
        auto* neighbour = index > 0 ? project.track(index - 1) : project.track(index + 1);
        if (neighbour != nullptr && depth != 0.0)
            neighbour->setValue("I_FOLDERDEPTH", *neighbour->value("I_FOLDERDEPTH") + depth);
        project.removeTrack(t);
    }
    sim.undo().endBlock(project, "Remove tracks", 1 | 4);
}

void NativeCommands::removeSelectedItems(SimProject& project)
{
    const auto selected = project.selectedItems();
    if (selected.empty())
        return;
    sim.undo().beginBlock(project);
    for (auto* i : selected)
        i->track().removeItem(i);
    sim.undo().endBlock(project, "Remove items", 4);
}
} // namespace tvrn::sim
