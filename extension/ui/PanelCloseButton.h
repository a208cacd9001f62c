#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
// The small close cross of a docked panel.
class PanelCloseButton : public juce::Button
{
public:
    PanelCloseButton();

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};
} // namespace tvrn::ui
