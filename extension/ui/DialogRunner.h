#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace tvrn::ui::dialogs
{
struct ChoiceQuestion
{
    juce::String title;
    juce::String message; // as the box shows it
    std::vector<juce::String> buttons;
};

// Stands in for the user at every modal run, so that tests answer questions without a modal loop
// (and, for askChoice, without building a window, which needs a display).
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;
    // An askChoice question before its box is built: the 0-based index of the button pressed, -1 for a
    // box closed without one, or nothing to have the box built and handed to runModal.
    virtual std::optional<int> answerChoice(const ChoiceQuestion& question) = 0;
    // Any other modal component, already placed on REAPER's screen: its modal result.
    virtual int runModal(juce::Component& component) = 0;
};

// The installed runner, or null: the user answers through the real modal loop.
DialogRunner* currentDialogRunner();

// Installs a runner for its own lifetime and then puts the previous one back.
class ScopedDialogRunner
{
public:
    explicit ScopedDialogRunner(DialogRunner& runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

private:
    DialogRunner* previous;
};
} // namespace tvrn::ui::dialogs
