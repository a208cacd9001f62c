#pragma once

namespace tvrn::sim
{
class SimReaper;
class SimProject;

// The few REAPER commands the simulator carries out itself.
class NativeCommands
{
public:
    static constexpr int removeTracks = 40005;
    static constexpr int removeFocused = 40697;
    static constexpr int itemNotes = 40109;
    static constexpr int undo = 40029;
    static constexpr int redo = 40030;
    static constexpr int paste = 42398;

    explicit NativeCommands(SimReaper& owner) : sim(owner) {}
    // False for a command the simulator does not know.
    bool run(int command, SimProject& project);
    int itemNotesOpened() const { return notesOpened; }

private:
    // Removes the selected tracks, handing each one's folder depth to its neighbour.
    void removeSelectedTracks(SimProject& project);
    void removeSelectedItems(SimProject& project);

    SimReaper& sim;
    int notesOpened = 0;
};
} // namespace tvrn::sim
