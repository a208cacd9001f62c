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
    int flags = 0;
    ProjectSnapshot snapshot;
    // What the "projectconfig" handlers wrote when the state was made (flag 8 only).
    std::vector<std::string> extensionLines;
    bool keepsExtensionState = false;
};

// One project's undo history. Index 0 is the state before the first undoable change.
class UndoHistory
{
public:
    // Begin/End blocks nest; only the outermost End makes a state.
    bool begin() { return depth++ == 0; }
    bool end();
    int blockDepth() const { return depth; }

    bool hasBase() const { return !entries.empty(); }
    void setBase(UndoState base);
    // Drops the redo tail, then appends.
    void push(UndoState state);

    // The state to restore, or nothing when there is nothing to undo or redo.
    const UndoState* undo();
    const UndoState* redo();
    const char* undoLabel() const;
    const char* redoLabel() const;

    // Every state after the base, oldest first.
    std::vector<const UndoState*> states() const;
    int position() const { return current; }

private:
    std::vector<UndoState> entries;
    int current = 0;
    int depth = 0;
};
} // namespace tvrn::sim
