/*
 * Draws a short text with a state dot to its right and reports clicks. setState() stores both and
 * repaints only on a change, and paint() reads them back. An empty text draws nothing, not even
 * the dot.
 */
#include "ui/SyncIndicator.h"

#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui
{
SyncIndicator::SyncIndicator()
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void SyncIndicator::setState(int newState, const juce::String& newText)
{
    if (newState == shownState && newText == shownText)
        return;
    shownState = newState;
    shownText = newText;
    repaint();
}

int SyncIndicator::preferredWidth() const
{
    // Adds 14 to the rounded width: 7 for the dot, 5 for the gap in paint() and 2 spare. A text of
    // 40.2 needs 41 + 14 = 55.
    return static_cast<int>(std::ceil(theme::fonts::smallText().getStringWidthFloat(shownText))) + 14;
}

void SyncIndicator::mouseUp(const juce::MouseEvent& event)
{
    // Releasing the button outside the component cancels the click.
    if (onClick && getLocalBounds().contains(event.getPosition()))
        onClick();
}

void SyncIndicator::paint(juce::Graphics& g)
{
    if (shownText.isEmpty())
        return;
    const auto bounds = getLocalBounds();
    const auto font = theme::fonts::smallText();
    const int dot = std::min(7, bounds.getWidth());
    // The dot has priority in a narrow component: at width 9 it takes 7, the gap 2 and the text
    // nothing.
    const int gap = std::min(5, bounds.getWidth() - dot);
    g.setFont(font);
    g.setColour(shownState == attention ? theme::error : theme::mutedText);
    g.drawText(shownText, bounds.withWidth(bounds.getWidth() - dot - gap), juce::Justification::centredRight,
               false);
    // A state other than off and attention gets the primary colour.
    const juce::Colour dotColour = shownState == off         ? theme::mutedText.withAlpha(0.6f)
                                   : shownState == attention ? theme::error
                                                             : theme::primary;
    const float cx = static_cast<float>(bounds.getX() + bounds.getWidth() - dot + dot / 2);
    const float ascent = font.getAscent();
    // Finds the baseline of the vertically centred text, then goes up 0.36 of the ascent, so the
    // dot follows the letters rather than the box.
    const float cy = static_cast<float>(bounds.getY()) +
                     (static_cast<float>(bounds.getHeight()) - font.getHeight()) * 0.5f + ascent -
                     0.36f * ascent;
    g.setColour(dotColour);
    // The ring's 1 pixel line straddles its 6 pixel outline, giving the same 7 pixel outer size as
    // the filled dot.
    if (shownState == off)
        g.drawEllipse(cx - 3.0f, cy - 3.0f, 6.0f, 6.0f, 1.0f);
    else
        g.fillEllipse(cx - 3.5f, cy - 3.5f, 7.0f, 7.0f);
}
} // namespace tvrn::ui
