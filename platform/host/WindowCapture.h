#pragma once

#include "reaper/ReaperPlugin.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>

namespace tvrn::sim
{
// Takes the picture of a window that an extension handed to REAPER's docker.
class WindowCapture
{
public:
    virtual ~WindowCapture() = default;

    // False when there is no display to take pictures from.
    virtual bool hasDisplay() const = 0;
    // The window as it shows on screen, or nothing and why.
    virtual std::optional<juce::Image> capture(HWND window, std::string& problem) = 0;
    // Puts the window above the others, as REAPER shows the docker that holds it: only the part
    // of a window that nothing covers has pixels to read. Nothing for a handle that is no window.
    virtual void bringToFront(HWND) {}
};
} // namespace tvrn::sim
