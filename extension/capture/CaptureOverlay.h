#pragma once
// The armed overlay: a transparent component over REAPER's main window while live capture is armed.
// The host creates it at start-up on REAPER's main window and destroys it before the controller.
// Message thread only.

#include "capture/KeyBinding.h"
#include "reaper/ReaperPlugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tvrn::ui
{
class CaptureOverlay : public juce::Component
{
public:
    explicit CaptureOverlay(HWND reaperMainWindow);

    // Nothing when the state does not change.
    void setArmed(bool armed, const std::vector<capture::KeyBinding>& armKeys);
    bool isArmed() const { return armed; }

private:
    [[maybe_unused]] HWND mainWindow;
    bool armed = false;
    std::vector<capture::KeyBinding> stopKeys;
};
} // namespace tvrn::ui
