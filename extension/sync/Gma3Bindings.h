#pragma once
// The console binding "gma3Sync" inside track, cue and timecode records: what ties a cue-list track to
// its console sequence, a cue item to its console cue and timecode events, and a timecode record to
// the console's timecode. It travels with the record, so undo and copies of the project carry it.
// gma3metadata edits a record already in memory; Gma3Bindings reads a record from REAPER, edits it
// and writes both stored copies back. Gma3Bindings calls REAPER: message thread only.

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace tvrn::sync
{
namespace gma3metadata
{
// Each edits the record in place and answers false, changing nothing, when the value holds no object.

// "gma3Sync" with "schemaVersion" 1, "reaperTrackGUID", "sequence" (the record's "num", "page", "exec"
// and "tc" as last bound) and "events".
bool ensureTrackBinding(juce::var& trackRecord, const std::string& trackGuid);
// "gma3Sync" with "schemaVersion" 1, "reaperItemGUID", "reaperTrackGUID" and "events".
bool ensureCueBinding(juce::var& cueRecord, const std::string& itemGuid, const std::string& trackGuid);
// The event binding of one role, replacing an earlier one of that role; false for an empty role or a
// binding that is no object.
bool setCueEventBinding(juce::var& cueRecord, const std::string& itemGuid, const std::string& trackGuid,
                        const std::string& role, const juce::var& binding);
// "gma3Sync"."events"[role], or void.
juce::var cueEventBinding(const juce::var& cueRecord, const std::string& role);
// Removes the console's side ("gma3") and keeps "sequence" and "events".
bool clearTrackGma3Binding(juce::var& trackRecord);
// Empties "events" and keeps the rest of "gma3Sync".
bool clearCueEventBindings(juce::var& cueRecord);
bool clearTimecodeGma3Binding(juce::var& timecodeRecord);
} // namespace gma3metadata

// Records rewritten successfully by a project-wide operation.
struct BindingCounts
{
    std::int32_t tracks = 0;
    std::int32_t items = 0;
    std::int32_t timecodes = 0;
};

class Gma3Bindings
{
public:
    explicit Gma3Bindings(const ReaperApi& reaperApi) : api(reaperApi) {}

    // Each reads the object's record (central, else its copy), edits it and writes both copies; false
    // for a null object, a missing record or a refused write.
    bool ensureTrackBinding(MediaTrack* track) const;
    bool clearTrackGma3Binding(MediaTrack* track) const;
    bool ensureCueBinding(MediaItem* item) const;
    bool setCueEventBinding(MediaItem* item, const std::string& role, const juce::var& binding) const;
    juce::var cueEventBinding(MediaItem* item, const std::string& role) const;

    // Binds every typed track of the current project and the items on it.
    BindingCounts initializeProjectBindings() const;
    // Clears the console's side of every binding of the typed tracks, their items and their timecodes.
    BindingCounts resetProjectBindings() const;

private:
    const ReaperApi& api;
};
} // namespace tvrn::sync
