#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// Dialogs and tool windows open centred on REAPER's main window, on the display that holds it.
namespace tvrn::ui
{
using WindowLocator = std::function<std::optional<juce::Rectangle<int>>()>;

// Installed once by the host at start-up; answers REAPER's main window in desktop coordinates.
void setReaperWindowLocator(WindowLocator locator);
std::optional<juce::Rectangle<int>> reaperWindowBounds();

struct ScreenArea
{
    juce::Rectangle<int> totalArea;
    juce::Rectangle<int> userArea;
    bool primary = false;
};

// Where a component of the given size goes; nothing when there is no display at all.
std::optional<juce::Rectangle<int>> placeOnReaperScreen(int width, int height,
                                                        std::optional<juce::Rectangle<int>> reaperWindow,
                                                        const std::vector<ScreenArea>& screens,
                                                        juce::Point<int> mouse);

void centreOnReaperScreen(juce::Component& component);
// Centres the component, then runs its modal loop (or hands it to the installed dialog runner).
int runOnReaperScreen(juce::Component& component);
} // namespace tvrn::ui
