#pragma once

#include "ui/DialogRunner.h"

#include <deque>
#include <functional>
#include <vector>

namespace tvrn::testing
{
// Lets every box open for real on the display and answers it from inside its own modal loop, the way
// a user would: by a button's name, by a key, or by closing it.
class LiveDialogs : public ui::dialogs::DialogRunner
{
public:
    struct Seen
    {
        juce::String title;
        juce::StringArray buttons;
        juce::Rectangle<int> bounds;
        bool showing = false;
        bool sharedLookAndFeel = false;
        juce::Image picture;
    };

    LiveDialogs();

    LiveDialogs& pressButton(const juce::String& name);
    LiveDialogs& pressKey(const juce::KeyPress& key);
    LiveDialogs& close();

    const std::vector<Seen>& seen() const { return boxes; }

    std::optional<int> answerChoice(const ui::dialogs::ChoiceQuestion&) override { return std::nullopt; }
    int runModal(juce::Component& component) override;

private:
    using Action = std::function<void(juce::Component&)>;

    void look(juce::Component& component);

    std::deque<Action> script;
    std::vector<Seen> boxes;
    ui::dialogs::ScopedDialogRunner installed;
};
} // namespace tvrn::testing
