#include "ui/RenumberCuesPanel.h"

namespace tvrn::ui
{
// The window is not built yet: nothing opens.
std::unique_ptr<juce::DocumentWindow> RenumberCuesPanel::createWindow(ProjectReader&, ProjectWriter&,
                                                                      std::function<void(const WriteResult&)>,
                                                                      std::function<void()>)
{
    return nullptr;
}
} // namespace tvrn::ui
