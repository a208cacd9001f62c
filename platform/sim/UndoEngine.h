#pragma once

#include "sim/ProjectTabs.h"
#include "sim/Registrations.h"
#include "sim/UndoHistory.h"

#include <map>

namespace tvrn::sim
{
// Makes and restores undo states as REAPER does. A state keeps only the parts of the project its
// flags name (UNDO_STATE_TRACKCFG, _FX, _ITEMS, _MISCCFG; -1 all), and an undo or redo brings back
// only those parts: a change outside the flags is not undone. REAPER keeps no extension state in
// its own snapshot: a state whose flags include UNDO_STATE_MISCCFG asks every "projectconfig"
// handler for lines, and bringing that part back hands the lines back to them. A project's history
// starts from the project as loaded: the simulator takes it at the first REAPER call the extension
// makes, before anything the extension does.
class UndoEngine
{
public:
    explicit UndoEngine(Registrations& registry) : registrations(registry) {}

    static constexpr int extensionStateFlag = UNDO_STATE_MISCCFG;

    UndoHistory& history(const SimProject& project) { return histories[&project]; }
    // Every tab's history starts here unless it has started already.
    void startHistories(const ProjectTabs& tabs);
    void beginBlock(SimProject& project);
    void endBlock(SimProject& project, const char* label, int flags);
    // Undoes the last state or redoes the next one; false when there is none.
    bool undo(SimProject& project);
    bool redo(SimProject& project);
    // The project saved as it is and opened again: its history starts afresh from it.
    void reopen(SimProject& project);
    // A project save: the handlers write with isUndo false; the project is clean afterwards.
    std::vector<std::string> save(SimProject& project, std::string path);
    const std::vector<std::string>& savedLines(const SimProject& project) { return saved[&project]; }
    // GetCurrentProjectInLoadSave: the project whose state the handlers are writing or reading,
    // null outside their callbacks.
    SimProject* projectInLoadSave() const { return inLoadSave; }

private:
    std::vector<std::string> collect(SimProject& project, bool isUndo);
    void feed(SimProject& project, const std::vector<std::string>& lines, bool isUndo);
    // The parts named by flags, each from the state source gives for it.
    template <typename Source> void restore(SimProject& project, int flags, Source source);
    void ensureBase(SimProject& project);

    Registrations& registrations;
    std::map<const SimProject*, UndoHistory> histories;
    std::map<const SimProject*, std::vector<std::string>> saved;
    SimProject* inLoadSave = nullptr;
};
} // namespace tvrn::sim
