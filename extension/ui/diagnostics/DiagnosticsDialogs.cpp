/*
 * Builds the modal forms on the themed alert and reduces the runner's result to true or false:
 * only 1 is a yes, so a form that ends with another result reads as refused.
 */
#include "ui/diagnostics/DiagnosticsDialogs.h"

#include "shared/Strings.h"
#include "ui/ScreenPlacement.h"

namespace tvrn::ui
{
ValueDialog::ValueDialog(const juce::String& title, const juce::String& message)
    : dialogs::ThemedAlert(title, message)
{
}

void ValueDialog::addOkCancel(const juce::String& caption)
{
    dialogs::addConfirmCancel(*this, caption);
}

bool ValueDialog::run()
{
    return runOnReaperScreen(*this) == 1;
}

bool confirm(const juce::String& title, const juce::String& message, const juce::String& caption)
{
    dialogs::ThemedAlert box(title, message, juce::MessageBoxIconType::WarningIcon);
    box.addButton(caption, 1);
    box.addButton(i18n::tr(i18n::StrId::commonCancel), 0);
    return runOnReaperScreen(box) == 1;
}
} // namespace tvrn::ui
