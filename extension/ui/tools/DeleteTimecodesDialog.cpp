#include "ui/tools/DeleteTimecodesDialog.h"

#include "shared/Strings.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"
#include "ui/ThemedAlert.h"
#include "ui/tools/TimecodeDeletionSummary.h"

namespace tvrn::ui::dialogs
{
namespace
{
using i18n::StrId;
using i18n::tr;

// Without a screen no window can be made: the question counts as cancelled.
bool hasScreen()
{
    return !juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

// The confirming button reads as destructive.
void markDestructive(juce::AlertWindow& window)
{
    const auto caption = tr(StrId::deleteTimecodesConfirm);
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child);
            button && button->getButtonText() == caption)
            button->setColour(juce::TextButton::buttonColourId, theme::error.withMultipliedBrightness(0.62f));
}
} // namespace

void showDeleteTimecodesDialog(ProjectWriter& writer, const std::vector<std::string>& timecodeGuids,
                               std::function<void(const WriteResult&)> onResult)
{
    const auto plan = writer.timecodeWriter.planDeletion(timecodeGuids);
    if (plan.empty() || !hasScreen())
        return;
    // Declared before the window, so that it outlives the window that shows it.
    TimecodeDeletionSummary summary(plan);
    ThemedAlert window(plan.size() == 1 ? StrId::deleteTimecodeTitleOne : StrId::deleteTimecodeTitleMany);
    window.addCustomComponent(&summary);
    addConfirmCancel(window, StrId::deleteTimecodesConfirm);
    markDestructive(window);
    if (runOnReaperScreen(window) != 1)
        return;

    std::vector<std::string> planned;
    for (const auto& deletion : plan)
        planned.push_back(deletion.guid);
    const auto result = writer.deleteTimecodes(planned);
    if (onResult)
        onResult(result);
}
} // namespace tvrn::ui::dialogs
