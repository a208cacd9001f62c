#pragma once
// The Diagnostics window's content. Only the main window's openDiagnosticsWindow would open it, and
// nothing calls that. Message thread only.

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tvrn::ui
{
class MainPanel : public juce::Component
{
public:
    // The window, running onClose from its close button.
    static std::unique_ptr<juce::DocumentWindow> createWindow(ProjectReader& reader, ProjectWriter& writer,
                                                              std::function<void()> onClose);
};
} // namespace tvrn::ui
