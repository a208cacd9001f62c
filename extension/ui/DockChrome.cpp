/*
 * Owns the content, which may be null, and adds the close button after it so that the button is
 * drawn in front.
 */
#include "ui/DockChrome.h"

#include "ui/Theme.h"

namespace tvrn::ui
{
DockChrome::DockChrome(juce::Component* content_, std::function<void()> onClose) : content(content_)
{
    if (content != nullptr)
        addAndMakeVisible(*content);
    close.onClick = std::move(onClose);
    addAndMakeVisible(close);
}

void DockChrome::paint(juce::Graphics& g)
{
    g.fillAll(theme::windowBackground);
}

void DockChrome::resized()
{
    if (content != nullptr)
        content->setBounds(getLocalBounds());
    // At width 300 the button spans 274 to 290.
    close.setBounds(getWidth() - 26, 10, 16, 16);
}
} // namespace tvrn::ui
