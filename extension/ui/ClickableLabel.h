#pragma once
// A label that runs onClick when a click is released over it (the footer's version label).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tvrn::ui
{
class ClickableLabel : public juce::Label
{
public:
    std::function<void()> onClick;

    void mouseUp(const juce::MouseEvent& event) override;
};
} // namespace tvrn::ui
