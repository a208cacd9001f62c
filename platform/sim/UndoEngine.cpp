#include "sim/UndoEngine.h"

#include "sim/LineContext.h"

namespace tvrn::sim
{
namespace
{
std::vector<project_config_extension_t*> handlers(const Registrations& registrations)
{
    std::vector<project_config_extension_t*> out;
    for (auto* info : registrations.active("projectconfig"))
        out.push_back(static_cast<project_config_extension_t*>(info));
    return out;
}
} // namespace

std::vector<std::string> UndoEngine::collect(bool isUndo)
{
    LineContext context;
    for (auto* handler : handlers(registrations))
        if (handler != nullptr && handler->SaveExtensionConfig != nullptr)
            handler->SaveExtensionConfig(&context, isUndo, handler);
    return context.lines();
}

void UndoEngine::feed(const std::vector<std::string>& lines, bool isUndo)
{
    const auto all = handlers(registrations);
    for (auto* handler : all)
        if (handler != nullptr && handler->BeginLoadProjectState != nullptr)
            handler->BeginLoadProjectState(isUndo, handler);
    LineContext context(lines);
    while (context.hasLine())
    {
        const auto line = context.takeLine();
        for (auto* handler : all)
            if (handler != nullptr && handler->ProcessExtensionLine != nullptr &&
                handler->ProcessExtensionLine(line.c_str(), &context, isUndo, handler))
                break;
    }
}

void UndoEngine::ensureBase(SimProject& project)
{
    auto& h = history(project);
    if (!h.hasBase())
        h.setBase({"", 0, project.snapshot(), collect(true), true});
}

void UndoEngine::beginBlock(SimProject& project)
{
    if (history(project).blockDepth() == 0)
        ensureBase(project);
    history(project).begin();
}

void UndoEngine::endBlock(SimProject& project, const char* label, int flags)
{
    ensureBase(project);
    if (!history(project).end())
        return;
    UndoState state{label == nullptr ? "" : label, flags, project.snapshot(), {}, false};
    if ((flags & extensionStateFlag) != 0)
    {
        state.extensionLines = collect(true);
        state.keepsExtensionState = true;
    }
    history(project).push(std::move(state));
    project.setDirty(true);
    project.touch();
}

void UndoEngine::restore(SimProject& project, const UndoState& state)
{
    project.restore(state.snapshot);
    if (state.keepsExtensionState)
        feed(state.extensionLines, true);
    project.setDirty(true);
}

bool UndoEngine::undo(SimProject& project)
{
    const auto* state = history(project).undo();
    if (state == nullptr)
        return false;
    restore(project, *state);
    return true;
}

bool UndoEngine::redo(SimProject& project)
{
    const auto* state = history(project).redo();
    if (state == nullptr)
        return false;
    restore(project, *state);
    return true;
}

std::vector<std::string> UndoEngine::save(SimProject& project, std::string path)
{
    if (!path.empty())
        project.setPath(std::move(path));
    saved[&project] = collect(false);
    project.setDirty(false);
    return saved[&project];
}
} // namespace tvrn::sim
