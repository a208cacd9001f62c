#pragma once
// The About window's button, drawn in the brand colours.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
class BrandButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};
} // namespace tvrn::ui
