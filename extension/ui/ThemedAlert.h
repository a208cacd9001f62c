#pragma once
// The look every modal dialog of the editing and sync windows shares: an alert window in the shared
// look-and-feel with a translated title and a content of its own, answered by a confirm and a
// "Cancel" button.

#include "shared/Strings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui::dialogs
{
class ThemedAlert : public juce::AlertWindow
{
public:
    explicit ThemedAlert(i18n::StrId title);
    // A title and message already in the user's words (the Diagnostics window's fixed English texts).
    ThemedAlert(const juce::String& title, const juce::String& message,
                juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon);
    // The look-and-feel goes before the window, so no child outlives its drawing code's owner.
    ~ThemedAlert() override;
};

// The confirm caption answers 1 and Return, "Cancel" answers 0 and Escape.
void addConfirmCancel(juce::AlertWindow& window, i18n::StrId confirmCaption);
void addConfirmCancel(juce::AlertWindow& window, const juce::String& confirmCaption);
} // namespace tvrn::ui::dialogs
