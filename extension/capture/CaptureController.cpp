/*
 * Turns key presses and beginTap/endTap calls into cues at the current capture position. handleKey
 * sorts a press into add-cue, arm, escape, tap or pattern slot, the last three only while armed,
 * and taps and pattern keys meet in captureOnTrack. heldKeys links a press to its release: an
 * entry with an item guid is a cue whose final length is still to be set. Outcomes are stored in
 * result before the listeners run, and with shared undo on, one undo block spans the armed time.
 */
#include "capture/CaptureController.h"

#include "model/CueLength.h"

#include <algorithm>

namespace tvrn::capture
{
namespace
{
constexpr int escapeKey = 27;
constexpr const char* noTrackSelected = "Select a sequence track to capture onto";

bool isEscape(const KeyBinding& key)
{
    return key.key == escapeKey && key.virtualKey && key.mods == 0;
}
} // namespace

CaptureController::CaptureController(const ReaperApi& reaperApi, ProjectReader& projectReader,
                                     ProjectWriter& projectWriter)
    : api(reaperApi), reader(projectReader), writer(projectWriter), store(reaperApi)
{
    reloadShortcuts();
    reloadSlots();
}

CaptureController::~CaptureController()
{
    // Destruction while armed would otherwise leave REAPER's undo block open.
    closeUndoBlock();
}

// Answers whether the key was used here. Earlier checks win when two functions share a key.
bool CaptureController::handleKey(const KeyBinding& key, bool down)
{
    // Code 0 is what beginTap and endTap hold their cue under, so a key event must not touch it.
    if (key.key == 0)
        return false;
    // Comes before the armed check, so a cue held while capture is disarmed still gets its length.
    // Only the key code counts, so letting go of a modifier first doesn't matter.
    if (!down)
        return release(key.key);
    // An auto-repeat.
    if (std::any_of(heldKeys.begin(), heldKeys.end(),
                    [&](const HeldKey& held) { return held.key == key.key; }))
        return true;
    if (matches(keys.addCue, key))
    {
        if (onAddCue)
            onAddCue();
        markHeld(key.key);
        return true;
    }
    if (matches(keys.arm, key))
    {
        setArmed(!armed);
        markHeld(key.key);
        return true;
    }
    if (!armed)
        return false;
    if (isEscape(key))
    {
        setArmed(false);
        markHeld(key.key);
        return true;
    }
    if (matches(keys.tap, key))
    {
        report(tap(key.key));
        return true;
    }
    // A slot whose key code is 0 has no key assigned and is passed over.
    const auto slot = std::find_if(patternSlots.begin(), patternSlots.end(),
                                   [&](const PatternSlot& candidate)
                                   { return candidate.key.key != 0 && candidate.key == key; });
    if (slot == patternSlots.end())
        return false;
    return pressPatternKey(*slot, key.key);
}

bool CaptureController::pressPatternKey(const PatternSlot& slot, int keyCode)
{
    if (slot.trackGuid.empty())
    {
        report(WriteResult::failure("Pattern key " + describe(slot.key).toStdString() +
                                    " is not mapped to a sequence yet"));
        // Held although nothing was written: auto-repeats then don't report the failure again, and
        // the release is recognised as ours.
        markHeld(keyCode);
        return true;
    }
    std::string target = slot.trackGuid;
    if (slot.followsSelection())
    {
        target = reader.readSelection().trackGUID;
        if (target.empty())
        {
            report(WriteResult::failure(noTrackSelected));
            markHeld(keyCode);
            return true;
        }
    }
    // The slot may go while the writer runs (a listener may change the slots): keep what is needed.
    const MusicalLength length = slot.length;
    const double start = capturePosition();
    auto capture = captureOnTrack(target, start, length, slot.label);
    report(std::move(capture.result));
    markHeld(keyCode);
    // Fills in the entry markHeld has just appended, which is why the two must stay together.
    // Without the item guid, release() would only forget the key.
    if (length == MusicalLength::KeyHold && !capture.itemGuid.empty())
        heldKeys.back() = {keyCode, target, capture.itemGuid, start};
    return true;
}

WriteResult CaptureController::tap(int keyCode)
{
    const auto selection = reader.readSelection();
    if (selection.trackGUID.empty())
        return WriteResult::failure(noTrackSelected);
    const double start = capturePosition();
    auto capture = captureOnTrack(selection.trackGUID, start, tapCueLength, {});
    markHeld(keyCode);
    if (tapCueLength == MusicalLength::KeyHold && !capture.itemGuid.empty())
        heldKeys.back() = {keyCode, selection.trackGUID, capture.itemGuid, start};
    return capture.result;
}

CaptureController::Capture CaptureController::captureOnTrack(const std::string& trackGuid, double position,
                                                             MusicalLength length, const std::string& label)
{
    const bool hold = length == MusicalLength::KeyHold;
    // A key-hold cue has no known length yet, so it starts at the shortest one and release() sets
    // the real one.
    const double duration = hold ? shortestHold : cueLengthSeconds(api, position, length);
    const std::string name = label.empty() ? defaultCueName(trackGuid) : label;
    Capture capture;
    capture.result = writer.createCue(trackGuid, name, std::nullopt, std::nullopt, position, duration,
                                      hold ? &capture.itemGuid : nullptr, {}, std::nullopt);
    // Callers take a non-empty guid as a cue to be resized on release, which a failed write must
    // not give them.
    if (!capture.result.ok)
        capture.itemGuid.clear();
    return capture;
}

std::string CaptureController::defaultCueName(const std::string& trackGuid) const
{
    const auto type = reader.trackType(trackGuid);
    // An unknown track type is named like a cue list; command tracks below get an empty name.
    if (!type || *type == TrackType::CueList || *type == TrackType::Video)
        return "Cue";
    if (*type == TrackType::Command)
        return {};
    return trackTypeName(*type);
}

bool CaptureController::release(int keyCode)
{
    const auto found = std::find_if(heldKeys.begin(), heldKeys.end(),
                                    [&](const HeldKey& held) { return held.key == keyCode; });
    if (found == heldKeys.end())
        return false;
    // Copied because the erase invalidates the iterator, and the entry is gone before the writer
    // or a listener runs.
    const HeldKey held = *found;
    heldKeys.erase(found);
    if (held.itemGuid.empty())
        return true;
    // Pressed at 12.0 and released at 13.5 gives 1.5. The difference can be zero when both ends
    // snap to one grid line, or negative when the position has jumped back; shortestHold is the
    // floor for both.
    const double length = capturePosition() - held.start;
    report(
        writer.setCueDuration(held.trackGuid, held.itemGuid, length > shortestHold ? length : shortestHold));
    return true;
}

void CaptureController::markHeld(int keyCode)
{
    heldKeys.push_back({keyCode, {}, {}, 0.0});
}

double CaptureController::capturePosition() const
{
    const double position = reader.readSelection().position;
    return snapToGrid ? snapToProjectGrid(api, position) : position;
}

WriteResult CaptureController::beginTap()
{
    // Ends a tap whose endTap never came, so that at most one entry with code 0 is held.
    release(0);
    report(tap(0));
    return result;
}

bool CaptureController::endTap()
{
    return release(0);
}

void CaptureController::setArmed(bool on)
{
    // Without this, repeating the current state would notify listeners and wipe the last outcome
    // for no change.
    if (on == armed)
        return;
    armed = on;
    if (!armed)
        closeUndoBlock();
    else if (oneUndoStep)
        openUndoBlock();
    // Arming clears the previous outcome, while disarming leaves the last one readable.
    if (armed)
        result = WriteResult::success("");
    notify();
}

void CaptureController::setSharedUndo(bool on)
{
    oneUndoStep = on;
    // A change while armed takes effect at once; otherwise the next arming picks it up.
    if (armed && on)
        openUndoBlock();
    else if (armed)
        closeUndoBlock();
    store.setPersistentPreferenceValues(shortcutsObject, storedSharedUndo(on));
    notify();
}

void CaptureController::setAutoQuantize(bool on)
{
    snapToGrid = on;
    store.setPersistentPreferenceValues(shortcutsObject, storedAutoQuantize(on, oneUndoStep));
    notify();
}

void CaptureController::setTapLength(MusicalLength length)
{
    tapCueLength = length;
    store.setPersistentPreferenceValues(shortcutsObject, storedTapLength(length, snapToGrid));
    notify();
}

void CaptureController::setShortcuts(const CaptureShortcuts& shortcuts)
{
    keys = shortcuts;
    store.setPersistentPreferenceValues(shortcutsObject, storedShortcuts(keys, tapCueLength));
    notify();
}

void CaptureController::setSlots(std::vector<PatternSlot> slots)
{
    // Listeners and the stored copy get the list as nineSlots returns it, not as it was passed in.
    // Slots are saved with the project, unlike the shortcuts.
    patternSlots = nineSlots(std::move(slots));
    store.setProjectPreferenceValues(slotsObject, storedSlots(patternSlots));
    notify();
}

void CaptureController::reloadShortcuts()
{
    const auto loaded = shortcutSettingsFrom(store.getPersistentPreferenceValues(shortcutsObject),
                                             {keys, tapCueLength, snapToGrid, oneUndoStep});
    keys = loaded.shortcuts;
    tapCueLength = loaded.tapLength;
    snapToGrid = loaded.autoQuantize;
    oneUndoStep = loaded.sharedUndo;
}

void CaptureController::reloadSlots()
{
    patternSlots = slotsFrom(store.getProjectPreferenceValues(slotsObject), defaultCueLength(store));
}

void CaptureController::addListener(const void* owner, std::function<void()> listener)
{
    // Keeps one listener per owner: adding again replaces the earlier one.
    removeListener(owner);
    listeners.emplace_back(owner, std::move(listener));
}

void CaptureController::removeListener(const void* owner)
{
    std::erase_if(listeners, [owner](const auto& entry) { return entry.first == owner; });
}

void CaptureController::report(WriteResult outcome)
{
    result = std::move(outcome);
    notify();
}

// On a copy: a listener may add or remove listeners while it runs.
void CaptureController::notify()
{
    // A listener removed during this round is still called once more from the copy, so its owner
    // must outlive the round.
    const auto called = listeners;
    for (const auto& entry : called)
        if (entry.second)
            entry.second();
}

void CaptureController::openUndoBlock()
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    // An open block is kept, so switching shared undo on twice while armed doesn't nest a second
    // one.
    if (project == nullptr || undoProject != nullptr)
        return;
    undoProject = project;
    api.beginUndo(project);
}

// Forgotten before it ends, so that nothing REAPER calls back during the end can close it twice.
void CaptureController::closeUndoBlock()
{
    if (undoProject == nullptr)
        return;
    // Ends the block in the project it was begun in, even if another project is current by now.
    ReaProject* project = std::exchange(undoProject, nullptr);
    api.endUndo(project, undoLabel, undoFlags);
}
} // namespace tvrn::capture
