/*
 * Plays back a queue of prepared steps: each question or modal run takes the next one from the
 * front, whichever kind it is. The request is recorded before the queue is looked at, so
 * unanswered ones appear in the record too.
 */
#include "support/ScriptedDialogs.h"

namespace tvrn::testing
{
ScriptedDialogs::ScriptedDialogs() : installed(*this) {}

ScriptedDialogs& ScriptedDialogs::answer(int result)
{
    script.push_back({result, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerWith(Handler handler)
{
    script.push_back({0, std::move(handler)});
    return *this;
}

std::optional<int> ScriptedDialogs::answerChoice(const ui::dialogs::ChoiceQuestion& question)
{
    asked.push_back(question);
    if (script.empty())
    {
        ++unansweredCount;
        return -1;
    }
    const auto step = script.front();
    script.pop_front();
    return step.result;
}

int ScriptedDialogs::runModal(juce::Component& component)
{
    runs.push_back(component.getName());
    if (script.empty())
    {
        ++unansweredCount;
        return 0;
    }
    // Copied before the pop destroys the queued step, so the handler stays valid while it runs.
    const auto step = script.front();
    script.pop_front();
    return step.handler ? step.handler(component) : step.result;
}
} // namespace tvrn::testing
