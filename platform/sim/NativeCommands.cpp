/*
 * Maps a command number to the simulator's undo history or arrange edits, applied to the given
 * project. The selection is read from the project at the moment the command runs. The answer tells
 * whether the number is known, not whether anything changed.
 */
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
        sim.arrangeEdits().removeTracks(project, project.selectedTracks());
        return true;
    case removeFocused:
        // Context 1 removes the selected items and 0 the selected tracks; with another value
        // nothing is removed, yet the command still counts as carried out.
        if (sim.host().cursorContext == 1)
            sim.arrangeEdits().removeItems(project, project.selectedItems());
        else if (sim.host().cursorContext == 0)
            sim.arrangeEdits().removeTracks(project, project.selectedTracks());
        return true;
    case itemNotes:
        ++notesOpened;
        return true;
    case removeItems:
        sim.arrangeEdits().removeItems(project, project.selectedItems());
        return true;
    case duplicateTracks:
        sim.arrangeEdits().duplicateTracks(project, project.selectedTracks());
        return true;
    case copyItems:
        sim.arrangeEdits().copyItems(project.selectedItems());
        return true;
    case cutItems:
        sim.arrangeEdits().cutItems(project, project.selectedItems());
        return true;
    case paste:
    {
        // With no track selected the paste receives null as its target.
        const auto selected = project.selectedTracks();
        sim.arrangeEdits().paste(project, selected.empty() ? nullptr : selected.front(),
                                 project.settings().editCursor);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tvrn::sim
