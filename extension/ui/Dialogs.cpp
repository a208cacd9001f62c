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
    ChoiceBox(juce::String const& title, juce::String const& message)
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

int askChoice(juce::String const& title, juce::String const& message,
              std::vector<juce::String> const& buttons)
{
    ChoiceQuestion const question{title, sentenceCase(message), buttons};
    if (auto* runner = currentDialogRunner())
        if (auto const answer = runner->answerChoice(question))
            return *answer;

    ChoiceBox box(question.title, question.message);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto const escape =
            i + 1 == buttons.size() ? juce::KeyPress(juce::KeyPress::escapeKey) : juce::KeyPress();
        box.addButton(buttons[i], static_cast<int>(i) + 1, escape);
    }
    return runOnReaperScreen(box) - 1;
}

int runConnectionDialog(juce::AlertWindow& box)
{
    if (auto const& runner = previewRunner())
        return runner(box);
    return runOnReaperScreen(box);
}

void setDialogRunnerForPreview(std::function<int(juce::AlertWindow&)> runner)
{
    previewRunner() = std::move(runner);
}
} // namespace tvrn::ui::dialogs
