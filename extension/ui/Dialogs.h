#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace tvrn::ui::dialogs
{
// A modal question on REAPER's screen: the 0-based index of the button pressed, or -1 when the box was
// closed without one. The last button also answers Escape.
int askChoice(const juce::String& title, const juce::String& message,
              const std::vector<juce::String>& buttons);

// Form-style message boxes run through here: the preview runner when one is installed, else on REAPER's
// screen.
int runConnectionDialog(juce::AlertWindow& box);
void setDialogRunnerForPreview(std::function<int(juce::AlertWindow&)> runner);
} // namespace tvrn::ui::dialogs
