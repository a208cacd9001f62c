#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tvrn::ui
{
// A floating tool window on REAPER's screen that owns a dialog-style panel. Its close button runs
// onClose; the owner then destroys the window.
std::unique_ptr<juce::DocumentWindow> createToolWindow(const juce::String& title, juce::Component* content,
                                                       std::function<void()> onClose);
} // namespace tvrn::ui
