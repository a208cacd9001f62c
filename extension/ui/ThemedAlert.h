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
    // The look-and-feel goes before the window, so no child outlives its drawing code's owner.
    ~ThemedAlert() override;
};

// The confirm caption answers 1 and Return, "Cancel" answers 0 and Escape.
void addConfirmCancel(juce::AlertWindow& window, i18n::StrId confirmCaption);
} // namespace tvrn::ui::dialogs
