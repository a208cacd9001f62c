/*
 * Builds alert windows that draw with the shared look-and-feel, and gives them their confirm and
 * cancel buttons.
 */
#include "ui/ThemedAlert.h"

#include "ui/PluginLookAndFeel.h"

namespace tvrn::ui::dialogs
{
// The message stays empty; the caller adds its content before running the window.
ThemedAlert::ThemedAlert(i18n::StrId title)
    : juce::AlertWindow(i18n::tr(title), {}, juce::MessageBoxIconType::NoIcon, nullptr)
{
    setLookAndFeel(&sharedLookAndFeel());
}

ThemedAlert::ThemedAlert(const juce::String& title, const juce::String& message,
                         juce::MessageBoxIconType icon)
    : juce::AlertWindow(title, message, icon, nullptr)
{
    setLookAndFeel(&sharedLookAndFeel());
}

ThemedAlert::~ThemedAlert()
{
    // The component holds only a reference to the shared look-and-feel, so it is detached here,
    // not deleted.
    setLookAndFeel(nullptr);
}

void addConfirmCancel(juce::AlertWindow& window, i18n::StrId confirmCaption)
{
    addConfirmCancel(window, i18n::tr(confirmCaption));
}

void addConfirmCancel(juce::AlertWindow& window, const juce::String& confirmCaption)
{
    window.addButton(confirmCaption, 1, juce::KeyPress(juce::KeyPress::returnKey));
    window.addButton(i18n::tr(i18n::StrId::commonCancel), 0, juce::KeyPress(juce::KeyPress::escapeKey));
}
} // namespace tvrn::ui::dialogs
