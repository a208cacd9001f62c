/*
 * Records project states for undo and restores them, together with the lines that registered
 * extensions save. A history first gets a base state; each completed block then pushes a snapshot
 * with flags, and undo or redo puts back the parts those flags name. Extension lines are gathered
 * by collect and handed back by feed, and both mark the project in inLoadSave while the callbacks
 * run.
 */
#include "sim/UndoEngine.h"

#include "sim/LineContext.h"

namespace tvrn::sim
{
namespace
{
// The pointers go into a list of their own, so a callback that changes the registrations does not
// disturb the loop over it.
std::vector<project_config_extension_t*> handlers(const Registrations& registrations)
{
    std::vector<project_config_extension_t*> out;
    for (auto* info : registrations.active("projectconfig"))
        out.push_back(static_cast<project_config_extension_t*>(info));
    return out;
}

// Marks the project REAPER is saving or loading for the length of the handlers' callbacks.
class LoadSaveScope
{
public:
    // Keeps the slot's earlier value, so a nested scope gives the outer project back when it ends.
    LoadSaveScope(SimProject*& slot, SimProject& project) : current(slot), previous(slot) { slot = &project; }
    ~LoadSaveScope() { current = previous; }
    LoadSaveScope(const LoadSaveScope&) = delete;
    LoadSaveScope& operator=(const LoadSaveScope&) = delete;

private:
    SimProject*& current;
    SimProject* previous;
};
} // namespace

std::vector<std::string> UndoEngine::collect(SimProject& project, bool isUndo)
{
    const LoadSaveScope scope(inLoadSave, project);
    LineContext context;
    for (auto* handler : handlers(registrations))
        if (handler != nullptr && handler->SaveExtensionConfig != nullptr)
            handler->SaveExtensionConfig(&context, isUndo, handler);
    return context.lines();
}

void UndoEngine::feed(SimProject& project, const std::vector<std::string>& lines, bool isUndo)
{
    const LoadSaveScope scope(inLoadSave, project);
    const auto all = handlers(registrations);
    // Every handler hears that a load begins before the first line is handed out, even if no lines
    // follow.
    for (auto* handler : all)
        if (handler != nullptr && handler->BeginLoadProjectState != nullptr)
            handler->BeginLoadProjectState(isUndo, handler);
    // REAPER reads each line into a buffer of its own before it hands it to the handlers.
    LineContext context(lines);
    char line[LineContext::readLimit + 1];
    // The first handler to accept a line ends the search for it. Handlers also get the context, so
    // one can read the following lines itself and the loop goes on after them.
    while (context.GetLine(line, sizeof line) == 0)
        for (auto* handler : all)
            if (handler != nullptr && handler->ProcessExtensionLine != nullptr &&
                handler->ProcessExtensionLine(line, &context, isUndo, handler))
                break;
}

void UndoEngine::ensureBase(SimProject& project)
{
    auto& h = history(project);
    // A nested call made while the base is being collected returns here instead of collecting
    // again.
    if (h.hasBase() || h.isStarting())
        return;
    // The handlers' reads come back through the simulator's table, which starts histories.
    h.setStarting();
    auto snapshot = project.snapshot();
    auto lines = collect(project, true);
    // The base names all parts, so undoing the first block has an earlier state to take any part
    // from.
    h.setBase({"", UNDO_STATE_ALL, std::move(snapshot), std::move(lines)});
}

void UndoEngine::startHistories(const ProjectTabs& tabs)
{
    for (int i = 0; i < tabs.count(); ++i)
        if (auto* project = tabs.at(i); project != nullptr && !history(*project).hasBase())
            ensureBase(*project);
}

void UndoEngine::beginBlock(SimProject& project)
{
    // The base has to be taken before the block's changes, or it would already contain them and
    // undo could not take them back.
    ensureBase(project);
    history(project).begin();
}

void UndoEngine::endBlock(SimProject& project, const char* label, int flags)
{
    ensureBase(project);
    if (!history(project).end())
        return;
    // REAPER puts moved items in their place when it updates the project.
    project.sortItems();
    // The snapshot is taken whole whatever the flags say; they decide which parts a later undo or
    // redo puts back. Extension lines are collected only when flagged.
    UndoState state{label == nullptr ? "" : label, flags, project.snapshot(), {}};
    if ((flags & extensionStateFlag) != 0)
        state.extensionLines = collect(project, true);
    history(project).push(std::move(state));
    project.setDirty(true);
    project.noteStateChange();
}

template <typename Source> void UndoEngine::restore(SimProject& project, int flags, Source source)
{
    // Asks source for a state for each flagged part and passes null for the rest. With
    // UNDO_STATE_ITEMS alone, only the items get a snapshot.
    const auto part = [&](int bit) { return (flags & bit) != 0 ? &source(bit)->snapshot : nullptr; };
    project.restore(RestoredParts{part(UNDO_STATE_TRACKCFG), part(UNDO_STATE_FX), part(UNDO_STATE_ITEMS),
                                  part(UNDO_STATE_MISCCFG)});
    if ((flags & extensionStateFlag) != 0)
        feed(project, source(extensionStateFlag)->extensionLines, true);
    project.setDirty(true);
    project.noteStateChange();
}

bool UndoEngine::undo(SimProject& project)
{
    auto& h = history(project);
    // Fetched before the position moves, because the flags of the state being undone choose what
    // to restore.
    const auto* undone = h.at(h.position());
    if (!h.undo())
        return false;
    // Each part the undone state names comes back as the latest state before it kept it.
    restore(project, undone->flags, [&h](int bit) { return h.latestKeeping(bit, h.position()); });
    return true;
}

bool UndoEngine::redo(SimProject& project)
{
    auto& h = history(project);
    if (!h.redo())
        return false;
    const auto* redone = h.at(h.position());
    // A redone state holds its own parts, so it answers for every bit.
    restore(project, redone->flags, [redone](int) { return redone; });
    return true;
}

void UndoEngine::reopen(SimProject& project)
{
    save(project, project.path());
    // Dropping the history and taking a new base means that nothing from before the reopening can
    // be undone.
    histories.erase(&project);
    ensureBase(project);
}

std::vector<std::string> UndoEngine::save(SimProject& project, std::string path)
{
    // An empty path leaves the project's current one in place.
    if (!path.empty())
        project.setPath(std::move(path));
    saved[&project] = collect(project, false);
    project.setDirty(false);
    return saved[&project];
}
} // namespace tvrn::sim
