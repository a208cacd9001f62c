#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
// A scrolling container for content that may be taller (or, with a minimum width, wider) than its
// window, with an optional fixed footer row below it.
class ScrollArea : public juce::Component
{
public:
    // Owns content; the footer stays the caller's.
    ScrollArea(juce::Component* content, int minHeight, juce::Component* footer = nullptr, int minWidth = 0,
               bool inset = false);

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Viewport& viewport() { return view; }

private:
    void sizeContent();

    juce::Viewport view;
    juce::Component* footer;
    int minHeight;
    int minWidth;
    bool inset;
};
} // namespace tvrn::ui
