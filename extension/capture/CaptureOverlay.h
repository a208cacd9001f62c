#pragma once
// The armed overlay: while live capture is armed, a borderless, click-through, always-on-top window
// of its own lies over REAPER's main window and pulses a frame and banner there (CaptureFrame). It
// follows the main window every 33 ms and hides while another application is in front. It only
// draws: it never takes the keyboard focus or a click. The host creates it at start-up on REAPER's
// main window and destroys it before the controller. Message thread only.

#include "capture/KeyBinding.h"
#include "host/HostWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace tvrn::ui
{
class CaptureOverlay : public juce::Component, private juce::Timer
{
public:
    // What the overlay asks of the platform; empty members take the host's own functions.
    struct Seams
    {
        std::function<bool()> hostInFront;
        std::function<bool(void* mainWindow, host::HostWindowGeometry& out)> geometry;
    };

    static constexpr int tickMilliseconds = 33;
    // 2 pi x 0.011: a full pulse in about 91 ticks, about 3 s.
    static constexpr float phaseStep = 0.06911504f;

    explicit CaptureOverlay(void* mainWindow, Seams seams = {});
    ~CaptureOverlay() override;

    // Nothing when the state does not change (the stop hint is not rebuilt either).
    void setArmed(bool armed, const std::vector<capture::KeyBinding>& armKeys);
    bool isArmed() const { return armed; }
    // "Esc to stop", with the arm keys after the Escape key.
    const juce::String& subLine() const { return stopHint; }
    float phase() const { return pulsePhase; }
    int titleBarHeight() const { return topInset; }

    void paint(juce::Graphics& g) override;
    // Every 33 ms while armed; public so that tests tick it by hand.
    void timerCallback() override;

private:
    bool readGeometry(host::HostWindowGeometry& out) const;
    bool followMainWindow();
    void repaintDecoration();

    void* mainWindow;
    Seams platform;
    juce::String stopHint;
    int topInset = 0;
    bool armed = false;
    float pulsePhase = 0.0f;
};
} // namespace tvrn::ui
