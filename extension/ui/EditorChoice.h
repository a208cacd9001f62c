#pragma once
// Which editor form the main window shows for REAPER's selection, and what it shows in it: the cue
// editor for an item context on a sequence track, the cue-list editor otherwise. The pointers point
// into the snapshot the choice was made from.

#include "model/ProjectSnapshot.h"

#include <string>

namespace tvrn::ui
{
struct EditorChoice
{
    // The cue editor, on cueTrack with cue (null: its add form); else the cue-list editor.
    bool showCue = false;
    const SequenceTrack* cueTrack = nullptr;
    const CueEvent* cue = nullptr;
    // The cue-list editor's track or timecode; both null: its add form.
    const SequenceTrack* listTrack = nullptr;
    const Timecode* listTimecode = nullptr;
};

EditorChoice chooseEditor(const ProjectSnapshot& snapshot, const SelectionContext& selection);

// Track, item and item track GUIDs, the cursor context, and "playing" or the position in whole
// milliseconds: playback alone changes nothing, a moved edit cursor does.
std::string selectionKey(const SelectionContext& selection);
} // namespace tvrn::ui
