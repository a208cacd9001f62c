#pragma once
// The modal About window: the product wordmark, the edition line with the version label, a link to
// the product's web address and an OK button. Message thread only.

#include "ui/about/BrandButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
class AboutWindow : public juce::TopLevelWindow
{
public:
    AboutWindow();
    ~AboutWindow() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // Escape ends the modal loop with 0; every other key goes on.
    bool keyPressed(const juce::KeyPress& key) override;

    // The product's web address, a build setting.
    static juce::String productAddress();
    // The web address without its scheme, as the link shows it.
    static juce::String shownAddress(const juce::String& address);

    const juce::HyperlinkButton& linkButton() const { return link; }
    BrandButton& okButton() { return ok; }
    bool hasWordmark() const { return wordmark.isValid(); }

private:
    // Where the edition line, the link and the button begin: below the picture.
    int textTop() const;

    juce::Image wordmark;
    juce::HyperlinkButton link;
    BrandButton ok;
};
} // namespace tvrn::ui

namespace tvrn::ui::dialogs
{
// The About window, run modally on REAPER's screen; nothing opens without a screen.
void showAbout();
} // namespace tvrn::ui::dialogs
