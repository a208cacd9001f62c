#include "capture/CaptureController.h"

#include <algorithm>

namespace tvrn::capture
{
CaptureController::CaptureController(const ReaperApi& reaperApi, ProjectReader& projectReader,
                                     ProjectWriter& projectWriter)
    : api(reaperApi), reader(projectReader), writer(projectWriter)
{
}

// No shortcut is loaded yet, so no key belongs to live capture.
bool CaptureController::handleKey(const KeyBinding&, bool)
{
    return false;
}

void CaptureController::setArmed(bool on)
{
    if (on == armed)
        return;
    armed = on;
    notify();
}

void CaptureController::addListener(const void* owner, std::function<void()> listener)
{
    removeListener(owner);
    listeners.emplace_back(owner, std::move(listener));
}

void CaptureController::removeListener(const void* owner)
{
    std::erase_if(listeners, [owner](const auto& entry) { return entry.first == owner; });
}

// On a copy: a listener may add or remove listeners while it runs.
void CaptureController::notify()
{
    const auto called = listeners;
    for (const auto& entry : called)
        if (entry.second)
            entry.second();
}
} // namespace tvrn::capture
