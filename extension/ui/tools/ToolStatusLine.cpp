/*
 * Sets a status line's resting look once, then shows each write result in its place.
 */
#include "ui/tools/ToolStatusLine.h"

#include "ui/FormLayout.h"
#include "ui/Theme.h"

namespace tvrn::ui::dialogs
{
void styleToolStatusLine(StatusLine& status)
{
    status.setComponentID("status");
    status.setFont(theme::fonts::smallText());
    status.getProperties().set(fontSetProperty, 1);
    status.setColour(juce::Label::textColourId, theme::mutedText);
}

void showResult(StatusLine& status, const WriteResult& result)
{
    // The message is decoded as UTF-8, so characters outside ASCII stay intact.
    status.show(juce::String::fromUTF8(result.message.c_str()), result.ok ? theme::accent : theme::error,
                false);
}
} // namespace tvrn::ui::dialogs
