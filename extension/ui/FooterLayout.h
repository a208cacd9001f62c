#pragma once
// Where the main window's footer puts its three children: the version label at the right end, the
// automatic-sync indicator right-aligned before it, the status line in what is left, with margins
// of 10 and gaps of 14 that give way before any child gets a negative width.

#include <juce_graphics/juce_graphics.h>

namespace tvrn::ui
{
struct FooterRects
{
    juce::Rectangle<int> status;
    juce::Rectangle<int> indicator;
    juce::Rectangle<int> version;
};

// versionTextWidth: the label text's width in the small font; indicatorWidth: its preferred width.
FooterRects layoutFooterRow(juce::Rectangle<int> bounds, float versionTextWidth, int indicatorWidth);
} // namespace tvrn::ui
