#pragma once
// A user at work in REAPER itself, for tests that script what people do between two batches of the
// reconciler: each edit selects what the user would select and runs REAPER's own command (the
// extension's command hooks get it first, as in REAPER), or drags with the mouse. Each edit that
// changes the project makes one undo state, as REAPER does (sim/ArrangeEdits.h names the states).
//
//   UserEdits user(sim);
//   user.copy({item});
//   user.pasteWithCommandV(track, 12.0);
//   user.removeTracks({other});
//   user.undo();

#include "sim/SimReaper.h"

#include <string>
#include <vector>

namespace tvrn::testing
{
class UserEdits
{
public:
    explicit UserEdits(sim::SimReaper& sim) : simulator(sim) {}

    void duplicate(sim::SimTrack* track);
    void copy(const std::vector<sim::SimItem*>& items);
    void cut(const std::vector<sim::SimItem*>& items);
    // The copied items onto the track at the position. Command+V pastes as REAPER does; Option+V
    // pastes the same way and is noted as the other kind of paste, as the extension's keyboard hook
    // notes the two.
    void pasteWithCommandV(sim::SimTrack* track, double position);
    void pasteWithOptionV(sim::SimTrack* track, double position);
    void moveItem(sim::SimItem* item, sim::SimTrack* track, double position);
    void moveItem(sim::SimItem* item, sim::SimTrack* track);
    void dragIntoFolder(sim::SimTrack* track, sim::SimTrack* folder);
    void dragToTopLevel(sim::SimTrack* track);
    void dragRegion(int number, double start, double end);
    // With REAPER's own remove commands (track removal; item removal).
    void removeTracks(const std::vector<sim::SimTrack*>& tracks);
    void removeItems(const std::vector<sim::SimItem*>& items);
    // A project file of the simulator's own form opened in place of the active project: its undo
    // history starts from the file as it was saved.
    void openProject(const std::string& projectFile);
    // The project saved and opened again: its undo history starts from it as it is now.
    void saveAndReopen();
    bool undo();
    bool redo();

private:
    sim::SimProject& project() { return simulator.activeProject(); }
    void selectTracks(const std::vector<sim::SimTrack*>& tracks);
    void selectItems(const std::vector<sim::SimItem*>& items);
    void paste(sim::SimTrack* track, double position, bool alternate);

    sim::SimReaper& simulator;
};
} // namespace tvrn::testing
