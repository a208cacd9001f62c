/*
 * Supplies the factories for four tool windows, which ignore their arguments and return null, so a
 * caller must accept a null window. In a ToolWindowSlot such a result leaves the place empty, and
 * the next open calls the factory again. The callbacks passed in are dropped without being run.
 */
#include "ui/ToolWindows.h"

namespace tvrn::ui::dialogs
{
// The tool windows are not built yet: each opens nothing, so the main window's slot stays empty.
std::unique_ptr<juce::DocumentWindow> createTimecodeWindow(ProjectReader&, ProjectWriter&, ToolResultCallback,
                                                           std::function<void()>)
{
    return nullptr;
}

std::unique_ptr<juce::DocumentWindow> createRenumberCueListsWindow(ProjectReader&, ProjectWriter&,
                                                                   ToolResultCallback, std::function<void()>)
{
    return nullptr;
}

std::unique_ptr<juce::DocumentWindow> createMoveMarkersWindow(ProjectReader&, ProjectWriter&,
                                                              ToolResultCallback, std::function<void()>)
{
    return nullptr;
}

std::unique_ptr<juce::DocumentWindow> createConvertMarkersWindow(ProjectReader&, ProjectWriter&, bool,
                                                                 ToolResultCallback, std::function<void()>)
{
    return nullptr;
}
} // namespace tvrn::ui::dialogs
