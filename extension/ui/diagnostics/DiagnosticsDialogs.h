#pragma once
// The small modal forms of the Diagnostics window's write buttons, in its fixed English texts. Each
// runs through the dialog runner on REAPER's screen. Message thread only.

#include "ui/ThemedAlert.h"

namespace tvrn::ui
{
// A form with a title and message and no icon; its fields are added by name.
class ValueDialog : public dialogs::ThemedAlert
{
public:
    ValueDialog(const juce::String& title, const juce::String& message);
    // The confirm caption answers 1 and Return, "Cancel" 0 and Escape.
    void addOkCancel(const juce::String& caption);
    // True when the form was answered with 1.
    bool run();
    juce::String text(const juce::String& field) { return getTextEditorContents(field); }
};

// A warning with the caption (1) and "Cancel" (0), without keys; true for the caption.
bool confirm(const juce::String& title, const juce::String& message, const juce::String& caption);
} // namespace tvrn::ui
