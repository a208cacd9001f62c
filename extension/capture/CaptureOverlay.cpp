#include "capture/CaptureOverlay.h"

namespace tvrn::ui
{
CaptureOverlay::CaptureOverlay(HWND reaperMainWindow) : mainWindow(reaperMainWindow)
{
    setInterceptsMouseClicks(false, false);
}

void CaptureOverlay::setArmed(bool on, const std::vector<capture::KeyBinding>& armKeys)
{
    if (on == armed)
        return;
    armed = on;
    stopKeys = armKeys;
}
} // namespace tvrn::ui
