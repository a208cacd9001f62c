#include "host/CommandInterception.h"

#include "host/Guarded.h"
#include "host/HostState.h"
#include "host/Log.h"
#include "host/Swell.h"
#include "ui/CueDialogs.h"

#include <juce_events/juce_events.h>

namespace tvrn::host
{
namespace
{
constexpr int removeTracks = 40005;
constexpr int removeFocused = 40697;
constexpr int itemNotes = 40109;
// GetCursorContext2: REAPER's last focus was the track list.
constexpr int trackListContext = 0;

bool runningTrackRemoval = false;
// Taken when a context menu is decorated; used once by the next Insert Cue.
PointerTarget menuTarget;

bool interceptRemoval(int command)
{
    if (runningTrackRemoval)
        return false;
    return interceptTimecodeTrackRemoval() || removeTracksInOneUndoPoint(command);
}
} // namespace

bool isInterceptedCommand(int command)
{
    return command == removeTracks || command == removeFocused || command == itemNotes;
}

bool interceptNativeCommand(int command)
{
    const auto& s = state();
    switch (command)
    {
    case removeTracks:
        return interceptRemoval(command);
    case removeFocused:
        return s.reaperApi && s.reaperApi->cursorContext(true) == trackListContext &&
               interceptRemoval(command);
    case itemNotes:
        return interceptItemNotesEditor();
    default:
        return false;
    }
}

// Timecode deletion, one undo point for track removal and the cue editor for item notes come with
// the cue dialogs; until then REAPER runs its own command.
bool interceptTimecodeTrackRemoval()
{
    return false;
}

bool removeTracksInOneUndoPoint(int)
{
    return false;
}

bool interceptItemNotesEditor()
{
    return false;
}

PointerTarget targetAt(int x, int y)
{
    const auto& s = state();
    if (!s.reaperApi)
        return {};
    std::string area;
    MediaTrack* track = s.reaperApi->trackAtScreenPoint(x, y, area);
    // Only the track lane of the arrange view, not the track panel or the mixer.
    if (track == nullptr || !area.starts_with("arrange"))
        return {};
    std::string path;
    return {true, s.reaperApi->trackGuid(track),
            s.reaperApi->timeAtScreenX(s.reaperApi->currentProject(path), x)};
}

void insertCueAtPointer()
{
    const auto& s = state();
    if (!s.reaperApi || !s.projectReader || !s.projectWriter)
        return;
    PointerTarget target = std::exchange(menuTarget, PointerTarget{});
    if (!target.valid)
        if (const auto mouse = swell::cursorPosition())
            target = targetAt(mouse->x, mouse->y);
    if (!target.valid)
    {
        logError("Insert Cue needs the mouse over a sequence track in the arrange view");
        return;
    }
    juce::MessageManager::callAsync(
        [guid = target.trackGuid, time = target.time]
        {
            const auto& now = state();
            if (now.reaperApi && now.projectReader && now.projectWriter)
                ui::dialogs::showInsertCueDialog(*now.reaperApi, *now.projectReader, *now.projectWriter, guid,
                                                 time, {});
        });
}

// Keys are left to REAPER until live capture's key handling is built.
int translateAccel(MSG*, accelerator_register_t*)
{
    return guarded("key handling", 0, [] { return 0; });
}
} // namespace tvrn::host
