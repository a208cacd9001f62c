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
};
} // namespace tvrn::sim
