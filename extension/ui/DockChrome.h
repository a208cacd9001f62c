#pragma once

#include "ui/PanelCloseButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tvrn::ui
{
// The frame around a docked window's content: the content over the whole area, a close cross on top.
class DockChrome : public juce::Component
{
public:
    DockChrome(juce::Component* content, std::function<void()> onClose);

    void paint(juce::Graphics& g) override;
    void resized() override;

    PanelCloseButton& closeButton() { return close; }

private:
    std::unique_ptr<juce::Component> content;
    PanelCloseButton close;
};
} // namespace tvrn::ui
