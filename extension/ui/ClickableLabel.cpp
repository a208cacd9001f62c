/*
 * Calls onClick, if set, on a release inside the label, so dragging off cancels.
 */
#include "ui/ClickableLabel.h"

namespace tvrn::ui
{
void ClickableLabel::mouseUp(const juce::MouseEvent& event)
{
    if (onClick && getLocalBounds().contains(event.getPosition()))
        onClick();
}
} // namespace tvrn::ui
