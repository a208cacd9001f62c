/*
 * Runs modal boxes for the dialogs and lets an installed runner answer in the user's place.
 * askChoice asks the current DialogRunner first and builds a window only if that gives no answer.
 * Form-style boxes take a separate route through the preview runner.
 */
#include "ui/Dialogs.h"

#include "ui/DialogRunner.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/StatusLine.h"

namespace tvrn::ui::dialogs
{
namespace
{
// A message box in the shared look-and-feel that lets go of it before it goes.
class ChoiceBox : public juce::AlertWindow
{
public:
    ChoiceBox(const juce::String& title, const juce::String& message)
        : juce::AlertWindow(title, message, juce::MessageBoxIconType::NoIcon)
    {
        setLookAndFeel(&sharedLookAndFeel());
    }

    ~ChoiceBox() override { setLookAndFeel(nullptr); }
};

std::function<int(juce::AlertWindow&)>& previewRunner()
{
    static std::function<int(juce::AlertWindow&)> runner;
    return runner;
}
} // namespace

int askChoice(const juce::String& title, const juce::String& message,
              const std::vector<juce::String>& buttons)
{
    // The message is converted once, so a runner and the real box get the same text.
    const ChoiceQuestion question{title, sentenceCase(message), buttons};
    if (auto* runner = currentDialogRunner())
        if (const auto answer = runner->answerChoice(question))
            return *answer;

    ChoiceBox box(question.title, question.message);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto escape =
            i + 1 == buttons.size() ? juce::KeyPress(juce::KeyPress::escapeKey) : juce::KeyPress();
        box.addButton(buttons[i], static_cast<int>(i) + 1, escape);
    }
    // Buttons carry results from 1, so the second one gives 2 and returns index 1, while 0 becomes
    // -1.
    return runOnReaperScreen(box) - 1;
}

int runConnectionDialog(juce::AlertWindow& box)
{
    // An empty function counts as no runner, so setting one brings back the real box.
    if (const auto& runner = previewRunner())
        return runner(box);
    return runOnReaperScreen(box);
}

void setDialogRunnerForPreview(std::function<int(juce::AlertWindow&)> runner)
{
    previewRunner() = std::move(runner);
}
} // namespace tvrn::ui::dialogs
