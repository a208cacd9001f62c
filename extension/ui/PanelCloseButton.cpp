/*
 * Paints a cross over a rounded background that appears only while the button is hovered or
 * pressed, with the translated name serving as title and tooltip too.
 */
#include "ui/PanelCloseButton.h"

#include "shared/Strings.h"
#include "ui/Theme.h"

#include <algorithm>

namespace tvrn::ui
{
PanelCloseButton::PanelCloseButton() : juce::Button(i18n::tr(i18n::StrId::commonClose))
{
    setTitle(getName());
    setTooltip(getName());
}

void PanelCloseButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    if (highlighted || down)
    {
        g.setColour(down ? theme::buttonBackgroundDown : theme::buttonBackgroundOver);
        g.fillRoundedRectangle(bounds, 2.0f);
    }
    g.setColour(highlighted || down ? theme::text : theme::mutedText);

    // The inset follows the width on both axes: a 20 by 20 button gets 6 on each side and an 8 by
    // 8 cross. A button too low for it gets height 0, not a negative one.
    const auto d = 0.3f * bounds.getWidth();
    const auto cross = juce::Rectangle<float>(bounds.getX() + d, bounds.getY() + d,
                                              std::max(0.0f, bounds.getWidth() - 2.0f * d),
                                              std::max(0.0f, bounds.getHeight() - 2.0f * d));
    g.drawLine({cross.getTopLeft(), cross.getBottomRight()}, 1.4f);
    g.drawLine({cross.getTopRight(), cross.getBottomLeft()}, 1.4f);
}
} // namespace tvrn::ui
