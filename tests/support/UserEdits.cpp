/*
 * Plays a user's edits by setting the selection, and for a paste the edit cursor, and then running
 * the native command that acts on them. Mouse drags go to the simulator's arrange edits instead
 * and leave the selection as it is. Everything works on the project that is active at the time of
 * the call, so a test that switches projects changes the target of later edits.
 */
#include "support/UserEdits.h"

#include "model/PreferencesStore.h"
#include "sim/ProjectFile.h"

#include <algorithm>

#include <stdexcept>

namespace tvrn::testing
{
void UserEdits::selectTracks(const std::vector<sim::SimTrack*>& tracks)
{
    auto& p = project();
    // Visits all tracks, not just the given ones, because a track left selected from an earlier
    // edit would be taken along by the next command.
    for (int i = 0; i < p.trackCount(); ++i)
        p.track(i)->setSelected(std::find(tracks.begin(), tracks.end(), p.track(i)) != tracks.end());
}

void UserEdits::selectItems(const std::vector<sim::SimItem*>& items)
{
    // The old selection goes first; an item that is in both lists ends up selected.
    for (auto* selected : project().selectedItems())
        selected->setValue("B_UISEL", 0.0);
    for (auto* item : items)
        item->setValue("B_UISEL", 1.0);
}

void UserEdits::duplicate(sim::SimTrack* track)
{
    selectTracks({track});
    simulator.drivers().runAction(sim::NativeCommands::duplicateTracks);
}

void UserEdits::copy(const std::vector<sim::SimItem*>& items)
{
    selectItems(items);
    simulator.drivers().runAction(sim::NativeCommands::copyItems);
}

void UserEdits::cut(const std::vector<sim::SimItem*>& items)
{
    selectItems(items);
    simulator.drivers().runAction(sim::NativeCommands::cutItems);
}

void UserEdits::paste(sim::SimTrack* track, double position, bool alternate)
{
    selectTracks({track});
    project().settings().editCursor = position;
    // Noted before the command runs, so that a hook called during the paste already finds which
    // kind it is.
    notePaste(alternate);
    simulator.drivers().runAction(sim::NativeCommands::paste);
}

void UserEdits::pasteWithCommandV(sim::SimTrack* track, double position)
{
    paste(track, position, false);
}

void UserEdits::pasteWithOptionV(sim::SimTrack* track, double position)
{
    paste(track, position, true);
}

void UserEdits::moveItem(sim::SimItem* item, sim::SimTrack* track, double position)
{
    simulator.arrangeEdits().moveItem(item, track, position);
}

void UserEdits::moveItem(sim::SimItem* item, sim::SimTrack* track)
{
    // The item's own position is passed on, so only the track changes.
    moveItem(item, track, item->position());
}

void UserEdits::dragIntoFolder(sim::SimTrack* track, sim::SimTrack* folder)
{
    simulator.arrangeEdits().dragIntoFolder(track, folder);
}

void UserEdits::dragToTopLevel(sim::SimTrack* track)
{
    simulator.arrangeEdits().dragToTopLevel(track);
}

void UserEdits::dragRegion(int number, double start, double end)
{
    simulator.arrangeEdits().dragRegion(project(), number, start, end);
}

void UserEdits::removeTracks(const std::vector<sim::SimTrack*>& tracks)
{
    selectTracks(tracks);
    simulator.drivers().runAction(sim::NativeCommands::removeTracks);
}

void UserEdits::removeItems(const std::vector<sim::SimItem*>& items)
{
    selectItems(items);
    simulator.drivers().runAction(sim::NativeCommands::removeItems);
}

void UserEdits::openProject(const std::string& projectFile)
{
    std::string error;
    // A file that does not load throws, which ends the test there instead of letting it go on with
    // the wrong project.
    if (!sim::ProjectFile(simulator).load(projectFile, error))
        throw std::logic_error("the project file does not load: " + error);
}

void UserEdits::saveAndReopen()
{
    simulator.undo().reopen(project());
}

bool UserEdits::undo()
{
    // The command reports nothing back, so success is read from the history: with no step to undo
    // the position stays the same and the result is false.
    const int before = simulator.undo().history(project()).position();
    simulator.drivers().runAction(sim::NativeCommands::undo);
    return simulator.undo().history(project()).position() != before;
}

bool UserEdits::redo()
{
    // As in undo(), an unchanged position means there was nothing to redo.
    const int before = simulator.undo().history(project()).position();
    simulator.drivers().runAction(sim::NativeCommands::redo);
    return simulator.undo().history(project()).position() != before;
}
} // namespace tvrn::testing
