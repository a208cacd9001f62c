/*
 * Shows one line of coloured text and offers the whole of it in a box when the line is too narrow.
 * show() sets the label and may post the box for later, and mouseUp() opens it on a click; both
 * ask fits() first.
 */
#include "ui/StatusLine.h"

#include "shared/Strings.h"
#include "ui/Dialogs.h"

namespace tvrn::ui
{
StatusLine::StatusLine() : juce::Label({}, {})
{
    // Keeps the label from squeezing long text, so the unscaled width measured in fits() matches
    // what is drawn.
    setMinimumHorizontalScale(1.0f);
}

void StatusLine::show(const juce::String& text, juce::Colour colour, bool popupIfCut)
{
    const auto shown = sentenceCase(text);
    setColour(juce::Label::textColourId, colour);
    setText(shown, juce::dontSendNotification);
    setTooltip(shown);
    if (popupIfCut && shown.isNotEmpty() && !fits(shown))
    {
        // Never inside the caller's callback (a layout, a paint, a tick): on a
        // later turn of the loop.
        juce::Component::SafePointer<StatusLine> self(this);
        juce::MessageManager::callAsync(
            [self]
            {
                // The pointer turns null if the label is deleted first. The box reads the label's
                // text at this point, so a newer message replaces the one that asked for it.
                if (self != nullptr)
                    self->showFullText();
            });
    }
}

bool StatusLine::fits(const juce::String& text) const
{
    // getLabelFont() takes a non-const Label; nothing is changed through it here.
    auto& self = const_cast<StatusLine&>(*this);
    const auto shownFont = self.getLookAndFeel().getLabelFont(self);
    const auto room = getWidth() - getBorderSize().getLeftAndRight();
    return shownFont.getStringWidthFloat(text) <= static_cast<float>(room);
}

void StatusLine::showFullText() const
{
    dialogs::askChoice(i18n::tr(i18n::StrId::commonMessage), getText(), {i18n::tr(i18n::StrId::commonOk)});
}

void StatusLine::mouseUp(const juce::MouseEvent& event)
{
    juce::Label::mouseUp(event);
    if (getText().isNotEmpty() && !fits(getText()))
        showFullText();
}

juce::String sentenceCase(const juce::String& text)
{
    if (text.isEmpty() || text.startsWith("grandMA"))
        return text;
    const auto first = text[0];
    if (!juce::CharacterFunctions::isLowerCase(first))
        return text;
    return juce::String::charToString(juce::CharacterFunctions::toUpperCase(first)) + text.substring(1);
}
} // namespace tvrn::ui
