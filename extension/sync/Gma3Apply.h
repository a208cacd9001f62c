#pragma once
// The console's side of a synchronisation carried into the open REAPER project: a plan of the Tavrin
// app (console bindings on tracks, timecodes and cue items, renames, cue updates, deletions,
// creations, event bindings and timings), a full replace of the project's cue-list structure from
// the console, and an import of console timecodes. A plan touches only typed sequence tracks, their
// cue items and the timecode records they name; every entry it cannot apply becomes one English line
// of the result and the next entry follows. Built on the spot over the API; message thread only.

#include "host/ReaperApi.h"
#include "sync/Gma3ApplyPlan.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace tvrn::sync
{
// What applying a plan, a full replace or an import did.
struct ApplyResult
{
    // A plan: tracks and timecode records whose console binding was stored; a replace or an import:
    // tracks and timecode records created.
    int tracks = 0;
    int timecodes = 0;
    int renamedTracks = 0;
    int updatedItems = 0;
    int deletedItems = 0;
    int createdItems = 0;
    int boundEvents = 0;
    int retimedItems = 0;
    int removedTombstones = 0;
    // The plan's parse errors, then one line per entry that was skipped or failed.
    std::vector<std::string> messages;
};

class Gma3Apply
{
public:
    static constexpr const char* structureLabel = "Sync grandMA3 event structure to REAPER";
    static constexpr const char* timesLabel = "Sync grandMA3 event times to REAPER";
    static constexpr const char* overwriteLabel = "Overwrite TVRN structure from grandMA3";
    static constexpr const char* importLabel = "Import grandMA3 timecodes";
    // A plan changes items and the records in the project's extension state; a structure block that
    // renames a track adds the track-configuration bit.
    static constexpr int planUndoFlags = UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG;
    // A replace or an import also makes, removes and moves tracks; header slots that change add the
    // effects bit.
    static constexpr int replaceUndoFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG;
    // Positions and lengths a project holds, in seconds. The times from the console are compared to a
    // microsecond, which a double still resolves far beyond this.
    static constexpr double maximumProjectSeconds = 1.0e9;
    // A position or length a project holds: finite, not negative, not beyond the maximum.
    static bool holds(double seconds);

    explicit Gma3Apply(const ReaperApi& reaperApi) : api(reaperApi) {}

    // The renames, cue updates, deletions and creations in one undo block and the timings in a
    // second, each opened only when it has work. The track bindings come before both, the event
    // bindings inside the last one opened (the structure block when the plan has only bindings), so
    // that an undo state keeps every binding. alongside, when given, writes before the first block,
    // so that the first undo state holds what it wrote; when it wrote something (true) and the plan
    // has nothing else, the structure block is opened for it alone.
    ApplyResult apply(const Gma3ApplyPlan& plan, const std::function<bool()>& alongside = {}) const;
    // Removes every typed track, timecode folder track and timecode record and builds the
    // "reaperOverwrite" payload's source tracks in their place, in one undo block that is undone
    // through REAPER's undo when a step fails.
    ApplyResult applyOverwrite(const juce::var& payload) const;
    // Adds the "reaperImport" payload's source tracks, each in the timecode its console timecode maps
    // to, and removes the tombstones they restore; one undo block, undone when a step fails.
    ApplyResult applyImport(const juce::var& payload) const;

private:
    const ReaperApi& api;
};

// A console GUID as the import compares it: outer white space gone, inner runs of it one space, ASCII
// letters upper case.
std::string normalizedGuid(const std::string& text);
} // namespace tvrn::sync
