#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
// The one-line result label of a window; a text cut by the line's width can be read in full in a box.
class StatusLine : public juce::Label
{
public:
    StatusLine();

    // With popupIfCut, a text that does not fit opens in full after the current callback has returned.
    void show(const juce::String& text, juce::Colour colour, bool popupIfCut);
    bool fits(const juce::String& text) const;
    void showFullText() const;

    void mouseUp(const juce::MouseEvent& event) override;
};

// First letter upper-cased, except for texts that begin with "grandMA".
juce::String sentenceCase(const juce::String& text);
} // namespace tvrn::ui
