#pragma once
// The timecodes, cue lists and cues of an exchange payload added to the current project as new
// objects, in one REAPER undo step; what collides with the project is skipped, never changed. The
// payload is checked whole before anything is written. Imported objects keep no reference into the
// project they came from: an imported timecode gets a folder track of its own, an imported cue list
// lands in its timecode's folder or, naming no timecode of this project, at the top level without
// one, and cue positions are taken in this project's time (its start offset taken off). An entry
// REAPER refuses part of is taken away whole; the others stay. Holds only the API; message thread
// only.

#include "host/ReaperApi.h"
#include "model/WriteResult.h"

#include <juce_core/juce_core.h>

namespace tvrn
{
class CueListImport
{
public:
    // Tracks, their items and the records; the looks add the effects bit when they add the header.
    static constexpr int undoFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG;

    explicit CueListImport(const ReaperApi& reaperApi) : api(reaperApi) {}

    WriteResult importCueListData(const juce::var& payload) const;

private:
    const ReaperApi& api;
};
} // namespace tvrn
