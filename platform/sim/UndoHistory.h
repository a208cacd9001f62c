#pragma once

#include "sim/SimProject.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn::sim
{
struct UndoState
{
    std::string label;
    // REAPER's undo-state bits: the parts of the project this state keeps, and the parts an undo
    // or redo of it brings back.
    int flags = 0;
    ProjectSnapshot snapshot;
    // What the "projectconfig" handlers wrote when the state was made (UNDO_STATE_MISCCFG only).
    std::vector<std::string> extensionLines;

    bool keeps(int part) const { return (flags & part) != 0; }
};

// One project's undo history. Index 0 is the project as loaded, which keeps everything.
class UndoHistory
{
public:
    // Begin/End blocks nest; only the outermost End makes a state.
    bool begin() { return depth++ == 0; }
    bool end();
    int blockDepth() const { return depth; }

    bool hasBase() const { return !entries.empty(); }
    // The base is being taken (its handlers are writing); no second one is started meanwhile.
    bool isStarting() const { return starting; }
    void setStarting() { starting = true; }
    void setBase(UndoState base);
    // Drops the redo tail, then appends.
    void push(UndoState state);

    // Steps back or forward; false when there is nothing to undo or redo.
    bool undo();
    bool redo();
    const char* undoLabel() const;
    const char* redoLabel() const;

    // Every state after the base, oldest first.
    std::vector<const UndoState*> states() const;
    int position() const { return current; }
    const UndoState* at(int index) const;
    // The latest state up to index that keeps the part (the base keeps every part).
    const UndoState* latestKeeping(int part, int index) const;

private:
    std::vector<UndoState> entries;
    int current = 0;
    int depth = 0;
    bool starting = false;
};
} // namespace tvrn::sim
