#pragma once
// Stands in for the user at the sync window's questions: each question or modal run gets the next
// scripted step, without a modal loop; what was asked is kept for the test.

#include "ui/DialogRunner.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tvrn::ui
{
using dialogs::ChoiceQuestion;

class Answers : public dialogs::DialogRunner
{
public:
    using Choice = std::function<int(const ChoiceQuestion&)>;
    using Modal = std::function<int(juce::Component&)>;

    Answers& choose(int index)
    {
        choices.push_back([index](const ChoiceQuestion&) { return index; });
        return *this;
    }
    Answers& choose(Choice choice)
    {
        choices.push_back(std::move(choice));
        return *this;
    }
    Answers& modal(Modal run)
    {
        modals.push_back(std::move(run));
        return *this;
    }

    void clear()
    {
        choices.clear();
        modals.clear();
        asked.clear();
        runs.clear();
    }

    std::optional<int> answerChoice(const ChoiceQuestion& question) override
    {
        asked.push_back(question);
        if (choices.empty())
            return -1;
        auto next = std::move(choices.front());
        choices.pop_front();
        return next(question);
    }

    int runModal(juce::Component& component) override
    {
        runs.push_back(component.getName());
        if (modals.empty())
            return 0;
        auto next = std::move(modals.front());
        modals.pop_front();
        return next(component);
    }

    std::vector<ChoiceQuestion> asked;
    std::vector<juce::String> runs;

private:
    std::deque<Choice> choices;
    std::deque<Modal> modals;
    dialogs::ScopedDialogRunner installed{*this};
};

} // namespace tvrn::ui
