#pragma once

namespace tvrn::sim
{
class SimReaper;
class SimProject;

// The few REAPER commands the simulator carries out itself. The edits on the selection go to
// ArrangeEdits; a paste lands on the first selected track at the edit cursor.
class NativeCommands
{
public:
    static constexpr int removeTracks = 40005;
    static constexpr int removeFocused = 40697;
    static constexpr int itemNotes = 40109;
    static constexpr int undo = 40029;
    static constexpr int redo = 40030;
    static constexpr int paste = 42398;
    static constexpr int duplicateTracks = 40062;
    static constexpr int copyItems = 40698;
    static constexpr int cutItems = 40699;
    static constexpr int removeItems = 40006;

    explicit NativeCommands(SimReaper& owner) : sim(owner) {}
    // False for a command the simulator does not know.
    bool run(int command, SimProject& project);
    int itemNotesOpened() const { return notesOpened; }

private:
    SimReaper& sim;
    int notesOpened = 0;
};
} // namespace tvrn::sim
