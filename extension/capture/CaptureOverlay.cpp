/*
 * Arming puts the component on the desktop and starts a timer; each tick moves it over the main
 * window, advances the pulse and repaints only the decorated strips. While the main window cannot
 * be followed the component is hidden but the timer keeps running, so a later tick brings it back.
 * Disarming stops the timer and hides the component, which stays on the desktop for the next
 * arming.
 */
#include "capture/CaptureOverlay.h"

#include "capture/CaptureFrame.h"
#include "shared/Strings.h"

#include <algorithm>

namespace tvrn::ui
{
namespace
{
constexpr float fullTurn = 6.2831855f;
constexpr int escapeKey = 27;

juce::String stopTextFor(const std::vector<capture::KeyBinding>& armKeys)
{
    // The binding is marked as a virtual key because keyText then finds "Esc"; as a character, 27
    // would read "#27". With F5 as the arm key the hint's keys become "Esc / F5".
    auto stop = capture::describe(capture::KeyBinding{escapeKey, 0, true});
    const auto arm = capture::describe(armKeys);
    if (arm.isNotEmpty())
        stop += " / " + arm;
    return i18n::tr(i18n::StrId::captureOverlayStop).replace("%1", stop);
}

bool hasDisplay()
{
    return !juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}
} // namespace

CaptureOverlay::CaptureOverlay(void* reaperMainWindow, Seams seams)
    : mainWindow(reaperMainWindow), platform(std::move(seams))
{
    // Filling the empty members here lets followMainWindow and readGeometry call both without a
    // check.
    if (!platform.hostInFront)
        platform.hostInFront = [window = mainWindow] { return host::hostApplicationIsInFront(window); };
    if (!platform.geometry)
        platform.geometry = [](void* window, host::HostWindowGeometry& out)
        { return host::hostWindowGeometry(window, out); };
    setOpaque(false);
    setWantsKeyboardFocus(false);
    setInterceptsMouseClicks(false, false);
    setVisible(false);
}

CaptureOverlay::~CaptureOverlay()
{
    // The timer stops first so that no tick runs on a component that is being taken down.
    stopTimer();
    if (isOnDesktop())
        removeFromDesktop();
}

void CaptureOverlay::setArmed(bool on, const std::vector<capture::KeyBinding>& armKeys)
{
    if (on == armed)
        return;
    armed = on;
    if (!armed)
    {
        stopTimer();
        setVisible(false);
        return;
    }
    stopHint = stopTextFor(armKeys);
    // Without a display there is no desktop to go on; the overlay then only keeps its state.
    if (!isOnDesktop() && hasDisplay())
    {
        addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks);
        setAlwaysOnTop(true);
    }
    // Each arming starts at the pulse's minimum, so the banner fades in instead of appearing at
    // some leftover brightness.
    pulsePhase = 0.0f;
    // When this fails the overlay stays hidden, but the timer must start all the same: its ticks
    // are what show the overlay later.
    if (followMainWindow())
        setVisible(true);
    startTimer(tickMilliseconds);
}

bool CaptureOverlay::readGeometry(host::HostWindowGeometry& out) const
{
    out = {};
    return platform.geometry(mainWindow, out);
}

bool CaptureOverlay::followMainWindow()
{
    host::HostWindowGeometry geometry;
    // On failure topInset and the bounds keep their last values.
    if (!platform.hostInFront() || !readGeometry(geometry))
        return false;
    topInset = geometry.titleBarHeight;
    const juce::Rectangle<int> frame(geometry.x, geometry.y, geometry.width, geometry.height);
    if (frame != getBounds())
        setBounds(frame);
    return true;
}

void CaptureOverlay::timerCallback()
{
    if (!followMainWindow())
    {
        if (isVisible())
            setVisible(false);
        return;
    }
    if (!isVisible())
        setVisible(true);
    pulsePhase += phaseStep;
    // Subtracting a turn keeps the remainder, so the pulse does not jump. The 91st step reaches
    // about 6.2895 and wraps to about 0.0063.
    if (pulsePhase > fullTurn)
        pulsePhase -= fullTurn;
    repaintDecoration();
}

void CaptureOverlay::repaintDecoration()
{
    // A window-sized transparent component 30 times a second: only the frame and the banner.
    const auto bounds = getLocalBounds();
    const auto depth = captureFrame::frameThickness;
    // The strips are cut to fit a very small window: a height of 8 gives 6 at the top, 2 at the
    // bottom and 0 between, where a fixed depth would make the middle negative.
    const auto top = std::min(depth, bounds.getHeight());
    const auto bottom = std::min(depth, bounds.getHeight() - top);
    const auto sides = std::min(depth, bounds.getWidth());
    const auto middle = bounds.getHeight() - top - bottom;
    repaint(0, 0, bounds.getWidth(), top);
    repaint(0, bounds.getHeight() - bottom, bounds.getWidth(), bottom);
    repaint(0, top, sides, middle);
    repaint(bounds.getWidth() - sides, top, sides, middle);
    // The same inset and hint as in paint, plus one pixel around for the soft edge of the outline.
    repaint(captureFrame::bannerBounds(bounds, topInset, stopHint).expanded(1));
}

void CaptureOverlay::paint(juce::Graphics& g)
{
    captureFrame::paint(g, getLocalBounds(), topInset, stopHint, captureFrame::pulseAt(pulsePhase));
}
} // namespace tvrn::ui
