#pragma once
// Where the Diagnostics window reads and puts text: the system clipboard, or a stand-in in tests.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual juce::String text() const = 0;
    virtual void copy(const juce::String& text) = 0;
};

class SystemClipboard : public Clipboard
{
public:
    juce::String text() const override { return juce::SystemClipboard::getTextFromClipboard(); }
    void copy(const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard(text); }
};
} // namespace tvrn::ui
