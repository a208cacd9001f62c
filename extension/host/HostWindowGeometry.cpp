/*
 * Turns window frames measured with y upwards into top-down screen geometry, and puts focus
 * results into words.
 */
#include "host/HostWindow.h"

#include <cmath>

namespace tvrn::host
{
namespace
{
// Halves go up on both sides of zero: 2.5 gives 3, -2.5 gives -2.
int rounded(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}
} // namespace

const char* describe(FocusResult result)
{
    switch (result)
    {
    case FocusResult::alreadyFirstResponder:
        return "already first responder";
    case FocusResult::becameFirstResponder:
        return "became first responder";
    case FocusResult::viewRefused:
        return "view refused first responder";
    case FocusResult::viewHasNoWindow:
        return "view has no window";
    case FocusResult::noNativeView:
        return "no native view";
    }
    return "unknown";
}

bool hostWindowGeometry(const WindowFrames& window, HostWindowGeometry& out)
{
    if (!window.visible || window.frameWidth <= 0 || window.frameHeight <= 0)
        return false;
    if (!window.primaryScreenHeight)
        return false;
    // With a screen height of 1080, frameY 200, frame height 600 and content height 572 from the
    // same bottom, the top is 800, y is 280 and the title bar is 28.
    const double frameTop = window.frameY + window.frameHeight;
    out.x = rounded(window.frameX);
    out.y = rounded(*window.primaryScreenHeight - frameTop);
    out.width = rounded(window.frameWidth);
    out.height = rounded(window.frameHeight);
    const int titleBar = rounded(frameTop - (window.contentY + window.contentHeight));
    out.titleBarHeight = titleBar > 0 ? titleBar : 0;
    // A width of 0.4 passes the first test but rounds to 0.
    return out.width > 0 && out.height > 0;
}
} // namespace tvrn::host
