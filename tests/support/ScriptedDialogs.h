#pragma once

#include "ui/DialogRunner.h"

#include <deque>
#include <functional>
#include <vector>

namespace tvrn::testing
{
// Answers the extension's modal dialogs from a script, without any modal loop or window, for as long
// as it lives. Every askChoice question and every other modal run is recorded.
class ScriptedDialogs : public ui::dialogs::DialogRunner
{
public:
    using Handler = std::function<int(juce::Component&)>;

    ScriptedDialogs();

    // The next question or modal run gets this answer (a 0-based button index for askChoice, the modal
    // result for other boxes).
    ScriptedDialogs& answer(int result);
    // The next modal run is handed to the handler (to fill in a form), whose return is the modal result.
    ScriptedDialogs& answerWith(Handler handler);

    const std::vector<ui::dialogs::ChoiceQuestion>& questions() const { return asked; }
    const std::vector<juce::String>& modalRuns() const { return runs; }
    // Questions and runs that found no scripted answer (they were closed: -1 or 0).
    int unanswered() const { return unansweredCount; }

    std::optional<int> answerChoice(const ui::dialogs::ChoiceQuestion& question) override;
    int runModal(juce::Component& component) override;

private:
    struct Step
    {
        int result = 0;
        Handler handler;
    };

    std::deque<Step> script;
    std::vector<ui::dialogs::ChoiceQuestion> asked;
    std::vector<juce::String> runs;
    int unansweredCount = 0;
    ui::dialogs::ScopedDialogRunner installed;
};
} // namespace tvrn::testing
