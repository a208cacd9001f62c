#pragma once
// The footer's automatic-sync indicator: a dot (a ring while off, filled while on, in the error
// colour when it needs attention) after a short right-aligned text; a click opens the grandMA3
// Sync window. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tvrn::ui
{
class SyncIndicator : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum State
    {
        off = 0,
        on = 1,
        attention = 3,
    };

    SyncIndicator();

    std::function<void()> onClick;

    void setState(int newState, const juce::String& newText);
    int state() const { return shownState; }
    const juce::String& text() const { return shownText; }
    // The text in the small font, rounded up, and room for the dot.
    int preferredWidth() const;

    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    int shownState = off;
    juce::String shownText;
};
} // namespace tvrn::ui
