#pragma once

#include "sim/Registrations.h"
#include "sim/UndoHistory.h"

#include <map>

namespace tvrn::sim
{
// Makes and restores undo states. REAPER keeps no extension state in its own snapshot: a
// state whose flags include UNDO_STATE_MISCCFG asks every "projectconfig" handler for lines, and
// going back to a state hands its lines back to them.
class UndoEngine
{
public:
    explicit UndoEngine(Registrations& registry) : registrations(registry) {}

    static constexpr int extensionStateFlag = UNDO_STATE_MISCCFG;

    UndoHistory& history(const SimProject& project) { return histories[&project]; }
    void beginBlock(SimProject& project);
    void endBlock(SimProject& project, const char* label, int flags);
    // Restores the state before the last one (undo) or the next one (redo); false when none.
    bool undo(SimProject& project);
    bool redo(SimProject& project);
    // A project save: the handlers write with isUndo false; the project is clean afterwards.
    std::vector<std::string> save(SimProject& project, std::string path);
    const std::vector<std::string>& savedLines(const SimProject& project) { return saved[&project]; }

private:
    std::vector<std::string> collect(bool isUndo);
    void feed(const std::vector<std::string>& lines, bool isUndo);
    void restore(SimProject& project, const UndoState& state);
    void ensureBase(SimProject& project);

    Registrations& registrations;
    std::map<const SimProject*, UndoHistory> histories;
    std::map<const SimProject*, std::vector<std::string>> saved;
};
} // namespace tvrn::sim
