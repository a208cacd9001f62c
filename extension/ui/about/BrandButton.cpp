/*
 * Paints the button itself in place of the look and feel: the press or hover state picks the fill,
 * keyboard focus picks the border.
 */
#include "ui/about/BrandButton.h"

#include "ui/Theme.h"

namespace tvrn::ui
{
void BrandButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // The half-pixel inset keeps the whole one-pixel outline inside the component.
    const auto bounds = getLocalBounds().toFloat().reduced(0.5f);
    g.setColour(down ? theme::brand::ink : highlighted ? theme::brand::outline : theme::brand::surface);
    g.fillRoundedRectangle(bounds, 4.0f);
    g.setColour(hasKeyboardFocus(false) ? theme::brand::orange : theme::brand::outline);
    g.drawRoundedRectangle(bounds, 4.0f, 1.0f);
    g.setFont(theme::fonts::dialogBody());
    g.setColour(theme::brand::white);
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
} // namespace tvrn::ui
