#pragma once
// The Renumber Cues window's content. Message thread only.

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tvrn::ui
{
class RenumberCuesPanel : public juce::Component
{
public:
    // The window, reporting every write to onResult and running onClose from its close button.
    static std::unique_ptr<juce::DocumentWindow>
    createWindow(ProjectReader& reader, ProjectWriter& writer,
                 std::function<void(const WriteResult&)> onResult, std::function<void()> onClose);
};
} // namespace tvrn::ui
