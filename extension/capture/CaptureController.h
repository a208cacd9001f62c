#pragma once
// Live capture: while armed, a tap key drops a cue on the selected sequence track and the pattern
// keys drop cues on the tracks bound to them, at the play position during playback and at the edit
// cursor otherwise; a key-hold cue grows until its key is released. The add-cue shortcut works
// armed or not. With shared undo on, the whole armed take is one REAPER undo step, "TVRN: Live
// capture", closed on the project where it began; each capture inside it is still its writer's own
// write. The host creates the one controller at start-up and destroys it at shutdown after the
// capture overlay; its keyboard hook hands it REAPER's key-downs and key-ups.
// Message thread only: listeners run synchronously inside the call that changed the state.

#include "capture/CaptureSettings.h"
#include "capture/KeyBinding.h"
#include "capture/PatternSlot.h"
#include "host/ReaperApi.h"
#include "model/MusicalLength.h"
#include "model/PreferencesStore.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tvrn::capture
{
class CaptureController
{
public:
    // A key that is down; with an item, a key-hold cue that is still growing.
    struct HeldKey
    {
        // 0 is the Live Capture window's tap button.
        int key = 0;
        std::string trackGuid;
        std::string itemGuid;
        // Seconds on the timeline.
        double start = 0.0;
    };

    static constexpr const char* undoLabel = "TVRN: Live capture";
    // Items and miscellaneous configuration.
    static constexpr int undoFlags = 12;
    // A key-hold cue's length at key-down, and the shortest it becomes.
    static constexpr double shortestHold = 0.05;

    CaptureController(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer);
    // Closes the shared undo block when one is open.
    ~CaptureController();
    CaptureController(const CaptureController&) = delete;
    CaptureController& operator=(const CaptureController&) = delete;

    // Called when an add-cue shortcut is pressed; the host opens the Add Cue dialog from it.
    std::function<void()> onAddCue;

    // True when the key belongs to live capture and must not reach REAPER.
    bool handleKey(const KeyBinding& key, bool down);

    // Each stores what it changed and notifies the listeners.
    void setArmed(bool armed);
    void setSharedUndo(bool on);
    void setAutoQuantize(bool on);
    void setTapLength(MusicalLength length);
    void setShortcuts(const CaptureShortcuts& shortcuts);
    void setSlots(std::vector<PatternSlot> slots);

    // From storage; neither notifies.
    void reloadShortcuts();
    void reloadSlots();

    // The Live Capture window's tap button pressed and released.
    WriteResult beginTap();
    bool endTap();

    // Replaces every listener of the owner; listeners run after every state change.
    void addListener(const void* owner, std::function<void()> listener);
    void removeListener(const void* owner);

    bool isArmed() const { return armed; }
    const CaptureShortcuts& shortcuts() const { return keys; }
    MusicalLength tapLength() const { return tapCueLength; }
    bool autoQuantize() const { return snapToGrid; }
    bool sharedUndo() const { return oneUndoStep; }
    const std::vector<PatternSlot>& slots() const { return patternSlots; }
    const WriteResult& lastResult() const { return result; }

private:
    struct Capture
    {
        WriteResult result;
        std::string itemGuid;
    };

    bool pressPatternKey(const PatternSlot& slot, int keyCode);
    WriteResult tap(int keyCode);
    Capture captureOnTrack(const std::string& trackGuid, double position, MusicalLength length,
                           const std::string& label);
    std::string defaultCueName(const std::string& trackGuid) const;
    bool release(int keyCode);
    void markHeld(int keyCode);
    // The play position while playing, else the edit cursor; on the grid when asked to.
    double capturePosition() const;
    void report(WriteResult outcome);
    void notify();
    void openUndoBlock();
    void closeUndoBlock();

    std::vector<std::pair<const void*, std::function<void()>>> listeners;
    const ReaperApi& api;
    ProjectReader& reader;
    ProjectWriter& writer;
    PreferencesStore store;
    CaptureShortcuts keys;
    MusicalLength tapCueLength = MusicalLength::KeyHold;
    bool snapToGrid = false;
    bool oneUndoStep = false;
    std::vector<PatternSlot> patternSlots;
    bool armed = false;
    WriteResult result = WriteResult::success("");
    std::vector<HeldKey> heldKeys;
    ReaProject* undoProject = nullptr;
};
} // namespace tvrn::capture
