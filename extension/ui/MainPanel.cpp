#include "ui/MainPanel.h"

namespace tvrn::ui
{
// The Diagnostics window is not built yet: nothing opens.
std::unique_ptr<juce::DocumentWindow> MainPanel::createWindow(ProjectReader&, ProjectWriter&,
                                                              std::function<void()>)
{
    return nullptr;
}
} // namespace tvrn::ui
