#pragma once
// Live capture: while armed, key presses drop cues on sequence tracks. The host creates the one
// controller at start-up and destroys it at shutdown after the capture overlay; its keyboard hook
// hands the controller REAPER's keys. Message thread only.

#include "capture/KeyBinding.h"
#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"

#include <functional>
#include <utility>
#include <vector>

namespace tvrn::capture
{
class CaptureController
{
public:
    CaptureController(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer);

    // Called when an add-cue shortcut is pressed; the host opens the Add Cue dialog from it.
    std::function<void()> onAddCue;

    // True when the key belongs to live capture and must not reach REAPER.
    bool handleKey(const KeyBinding& key, bool down);
    // Notifies the listeners when the state changes.
    void setArmed(bool armed);
    bool isArmed() const { return armed; }
    const CaptureShortcuts& shortcuts() const { return keys; }

    // Replaces every listener of the owner; listeners run after every state change.
    void addListener(const void* owner, std::function<void()> listener);
    void removeListener(const void* owner);

private:
    void notify();

    std::vector<std::pair<const void*, std::function<void()>>> listeners;
    [[maybe_unused]] const ReaperApi& api;
    [[maybe_unused]] ProjectReader& reader;
    [[maybe_unused]] ProjectWriter& writer;
    CaptureShortcuts keys;
    bool armed = false;
};
} // namespace tvrn::capture
