#pragma once

#include "host/WindowCapture.h"

struct _XDisplay;

namespace tvrn::sim
{
// Pictures of X windows: on Linux a native window handle is the X window's id, as the UI toolkit
// hands it out for its own windows, so a docked view that is a window on the display can be taken
// from there whichever process draws it.
class X11WindowCapture : public WindowCapture
{
public:
    // Connects to the display DISPLAY names, when there is one.
    X11WindowCapture();
    ~X11WindowCapture() override;
    X11WindowCapture(const X11WindowCapture&) = delete;
    X11WindowCapture& operator=(const X11WindowCapture&) = delete;

    bool hasDisplay() const override { return display != nullptr; }
    std::optional<juce::Image> capture(HWND window, std::string& problem) override;
    void bringToFront(HWND window) override;

private:
    _XDisplay* display = nullptr;
};
} // namespace tvrn::sim
