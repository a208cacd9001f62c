#pragma once
// REAPER's own commands that must not run unchanged on the extension's tracks and items (track
// removal 40005 and 40697, item notes 40109), Insert Cue at the mouse pointer, and the keyboard hook.
// Main thread only; the flags here guard against re-entry on that thread.

#include "reaper/ReaperPlugin.h"

#include <string>

namespace tvrn::host
{
// A track and the project time under a screen point.
struct PointerTarget
{
    bool valid = false;
    std::string trackGuid;
    double time = 0.0;
};

bool isInterceptedCommand(int command);
// The interception the command hooks run first for those commands; true when it handled one.
bool interceptNativeCommand(int command);

bool interceptTimecodeTrackRemoval();
bool removeTracksInOneUndoPoint(int command);
bool interceptItemNotesEditor();

// The Insert Cue action: at the target of the decorated context menu, else under the mouse.
void insertCueAtPointer();
PointerTarget targetAt(int x, int y);
// The pointer is over one of the extension's items, or its track or a timecode's folder track in the
// arrange view.
bool pointerIsOverOurTrack();
// The context-menu decoration keeps the target where its menu opened for the next Insert Cue.
void rememberMenuTarget(const PointerTarget& target);

// The keyboard hook: 0 leaves the key to REAPER, 1 uses it up, -10 hands it to the focused window.
int translateAccel(MSG* message, accelerator_register_t* record);
} // namespace tvrn::host
