/*
 * Measures and draws the armed frame and banner purely from the arguments of each call. paint
 * takes its banner rectangle from bannerBounds, so a caller that repaints bannerBounds for the
 * same area, inset and sub-line covers what is drawn. pulseAt turns a running phase into the 0 to
 * 1 pulse that paint uses for its opacities.
 */
#include "capture/CaptureFrame.h"

#include "shared/Strings.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui::captureFrame
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int textMargin = 6;
constexpr int sideMargin = 18;
constexpr int belowTitleBar = 8;
constexpr int titleRowHeight = 22;
constexpr float cornerSize = 5.0f;

// Rounds up so that a fractional width does not cut the last glyph, then adds 6 pixels of slack.
int textWidth(const juce::Font& font, const juce::String& text)
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text))) + textMargin;
}
} // namespace

juce::Font titleFont()
{
    return theme::fonts::monospaced(18.0f).boldened().withExtraKerningFactor(0.08f);
}

juce::Font subLineFont()
{
    return theme::fonts::monospaced(12.0f);
}

int bannerHeight(const juce::String& subLine)
{
    return subLine.isEmpty() ? 34 : 49;
}

juce::Rectangle<int> bannerBounds(juce::Rectangle<int> area, int topInset, const juce::String& subLine)
{
    auto width = textWidth(titleFont(), tr(StrId::captureOverlayBanner));
    if (subLine.isNotEmpty())
        width = std::max(width, textWidth(subLineFont(), subLine));
    // In an area 800 wide, a text width of 200 gives a banner of 236 that starts 282 from the left
    // edge. An area of 12 or less gives width 0, which paint takes as no banner.
    const auto bannerWidth = std::min(width + 2 * sideMargin, std::max(area.getWidth() - 12, 0));
    return {area.getX() + (area.getWidth() - bannerWidth) / 2, area.getY() + topInset + belowTitleBar,
            bannerWidth, bannerHeight(subLine)};
}

float pulseAt(float phase)
{
    // The quarter-turn shift starts the sine at its lowest point, so phase pi / 2 gives 0.5 and a
    // full turn is back at 0.
    return 0.5f + 0.5f * std::sin(phase - juce::MathConstants<float>::halfPi);
}

void paint(juce::Graphics& g, juce::Rectangle<int> area, int topInset, const juce::String& subLine,
           float pulse)
{
    g.setColour(theme::captureArmed.withAlpha(0.55f + 0.45f * pulse));
    g.drawRect(area, frameThickness);

    const auto banner = bannerBounds(area, topInset, subLine);
    if (banner.getWidth() <= 0 || banner.getHeight() <= 0 || pulse <= 0.01f)
        return;
    const auto x = static_cast<float>(banner.getX());
    const auto y = static_cast<float>(banner.getY());
    // One pixel less than the banner, because the outline is moved by half a pixel. For a width of
    // 100 its centre line runs from 0.5 to 99.5, so the 1-pixel stroke fills whole pixels and
    // stays inside the bounds.
    const auto w = static_cast<float>(std::max(banner.getWidth() - 1, 0));
    const auto h = static_cast<float>(std::max(banner.getHeight() - 1, 0));
    g.setColour(juce::Colours::black.withAlpha(pulse));
    g.fillRoundedRectangle(x, y, w, h, cornerSize);
    const auto armed = theme::captureArmed.withAlpha(pulse);
    g.setColour(armed);
    g.drawRoundedRectangle(x + 0.5f, y + 0.5f, w, h, cornerSize, 1.0f);

    const auto textX = banner.getX() + sideMargin;
    const auto textWidthInside = std::max(banner.getWidth() - 2 * sideMargin, 0);
    const auto inside = std::max(banner.getHeight() - 2 * textMargin, 0);
    const auto titleHeight = std::min(inside, titleRowHeight);
    g.setFont(titleFont());
    g.drawText(tr(StrId::captureOverlayBanner), textX, banner.getY() + textMargin, textWidthInside,
               titleHeight, juce::Justification::centred, false);
    if (subLine.isEmpty())
        return;
    g.setFont(subLineFont());
    g.setColour(theme::captureArmed.withAlpha(0.75f * pulse));
    g.drawText(subLine, textX, banner.getY() + textMargin + titleHeight, textWidthInside,
               inside - titleHeight, juce::Justification::centred, false);
}
} // namespace tvrn::ui::captureFrame
