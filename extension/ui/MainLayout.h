#pragma once
// Where the main window puts its parts: the menu bar strip on top, the footer at the bottom while it
// is still a child of the window (before the host hands it to its scroll area), the editor forms on
// the left and the View section, at most 300 wide, on the right, with a ruled gap between them.
// Widths below the margins give zero, never negative, sizes.

#include <juce_graphics/juce_graphics.h>

namespace tvrn::ui
{
struct MainLayout
{
    juce::Rectangle<int> menuBar;
    juce::Rectangle<int> editor;
    // Where the vertical rule is drawn.
    juce::Rectangle<int> rule;
    juce::Rectangle<int> view;
    // Empty when the footer is not a child.
    juce::Rectangle<int> footer;
};

MainLayout layoutMainWindow(juce::Rectangle<int> bounds, bool footerIsChild);
} // namespace tvrn::ui
