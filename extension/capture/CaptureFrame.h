#pragma once
// What the armed overlay draws over REAPER's main window: a frame along its edges and a banner
// centred below its title bar with the armed title and how to stop. Pure drawing, no state.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui::captureFrame
{
// The frame's depth along every edge.
inline constexpr int frameThickness = 6;

// The title in the bold monospaced 18 with extra kerning, and the plain monospaced 12 below it.
juce::Font titleFont();
juce::Font subLineFont();

// 49 with a sub-line, 34 without.
int bannerHeight(const juce::String& subLine);
// Centred across the area, 8 pixels below its top inset; never wider than the area less 12.
juce::Rectangle<int> bannerBounds(juce::Rectangle<int> area, int topInset, const juce::String& subLine);
// 0 at phase 0, 1 at phase pi.
float pulseAt(float phase);
// The frame at 55 % to 100 % opacity with the pulse; the banner fades with it completely and is
// not drawn at all near its minimum.
void paint(juce::Graphics& g, juce::Rectangle<int> area, int topInset, const juce::String& subLine,
           float pulse);
} // namespace tvrn::ui::captureFrame
