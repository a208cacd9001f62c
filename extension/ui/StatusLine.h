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
    void show(juce::String const& text, juce::Colour colour, bool popupIfCut);
    bool fits(juce::String const& text) const;
    void showFullText() const;

    void mouseUp(juce::MouseEvent const& event) override;
};

// First letter upper-cased, except for texts that begin with "grandMA".
juce::String sentenceCase(juce::String const& text);
} // namespace tvrn::ui
