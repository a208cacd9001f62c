/*
 * Supplies the extension's fonts by role, with sans-serif text at fixed heights and monospaced
 * text for aligned figures, all built through makeFont().
 */
#include "ui/Theme.h"

namespace tvrn::ui::theme::fonts
{
namespace
{
// The one place that builds a font: JUCE 8 wants juce::FontOptions here instead.
juce::Font makeFont(const juce::String& typeface, float height, int style)
{
    return juce::Font(typeface, height, style);
}

juce::Font sans(float height)
{
    return makeFont(juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
}
} // namespace

juce::Font body()
{
    return sans(12.0f);
}

juce::Font dialogBody()
{
    return sans(14.0f);
}

// Same size as body(), two units below dialogBody().
juce::Font dialogDetail()
{
    return sans(12.0f);
}

juce::Font sectionHeader()
{
    return sans(16.0f);
}

juce::Font menu()
{
    return sans(13.0f);
}

juce::Font smallText()
{
    return sans(11.0f);
}

juce::Font monospaced(float height)
{
    return makeFont(juce::Font::getDefaultMonospacedFontName(), height, juce::Font::plain);
}

// Monospaced digits keep a changing time from shifting sideways.
juce::Font clock()
{
    return makeFont(juce::Font::getDefaultMonospacedFontName(), 34.0f, juce::Font::bold);
}
} // namespace tvrn::ui::theme::fonts
