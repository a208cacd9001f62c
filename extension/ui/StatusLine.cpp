#include "ui/StatusLine.h"

#include "shared/Strings.h"
#include "ui/Dialogs.h"

namespace tvrn::ui
{
StatusLine::StatusLine() : juce::Label({}, {})
{
    setMinimumHorizontalScale(1.0f);
}

void StatusLine::show(juce::String const& text, juce::Colour colour, bool popupIfCut)
{
    auto const shown = sentenceCase(text);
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
                if (self != nullptr)
                    self->showFullText();
            });
    }
}

bool StatusLine::fits(juce::String const& text) const
{
    auto& self = const_cast<StatusLine&>(*this);
    auto const shownFont = self.getLookAndFeel().getLabelFont(self);
    auto const room = getWidth() - getBorderSize().getLeftAndRight();
    return shownFont.getStringWidthFloat(text) <= static_cast<float>(room);
}

void StatusLine::showFullText() const
{
    dialogs::askChoice(i18n::tr(i18n::StrId::commonMessage), getText(), {i18n::tr(i18n::StrId::commonOk)});
}

void StatusLine::mouseUp(juce::MouseEvent const& event)
{
    juce::Label::mouseUp(event);
    if (getText().isNotEmpty() && !fits(getText()))
        showFullText();
}

juce::String sentenceCase(juce::String const& text)
{
    if (text.isEmpty() || text.startsWith("grandMA"))
        return text;
    auto const first = text[0];
    if (!juce::CharacterFunctions::isLowerCase(first))
        return text;
    return juce::String::charToString(juce::CharacterFunctions::toUpperCase(first)) + text.substring(1);
}
} // namespace tvrn::ui
