#pragma once
// The Tavrin app's plan of what the console's side changes in REAPER, parsed into typed entries.
// Entries that break a rule are left out and described in errors; the rest is still parsed. Pure:
// touches no REAPER state and runs on any thread.

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace tvrn::sync
{
struct TrackBindingChange
{
    std::string reaperTrackGUID;
    // The entry object as received.
    juce::var binding;
    // The track's entries of "sequenceEvents"; an empty array when it has none.
    juce::var sequenceEvents;
    std::optional<double> sequenceNumber;
    // Both or neither.
    std::optional<double> page;
    std::optional<double> executor;
    // The console timecode, only with its GUID and number; the texts empty otherwise.
    std::optional<double> gma3TimecodeNumber;
    std::string gma3TimecodeGUID;
    std::string gma3TimecodeAddress;
    std::string gma3TimecodeName;
};

struct TrackRename
{
    std::string reaperTrackGUID;
    std::string name;
    std::string gma3SequenceGUID;
};

struct CueUpdate
{
    std::string reaperItemGUID;
    double position = 0.0;
    double duration = 0.0;
    double cueNumber = 0.0;
    double fadeTime = 0.0;
    std::string name;
    std::string cueEventAddress;
    std::string cueAddress;
    std::string cueGUID;
};

struct ItemDeletion
{
    std::string reaperItemGUID;
};

struct ItemCreation
{
    std::string reaperTrackGUID;
    double position = 0.0;
    double duration = 0.0;
    bool hasCueNumber = false;
    std::string label;
    std::optional<double> cueNumber;
    std::optional<double> fadeTime;
    bool command = false;
    std::optional<double> targetCueNumber;
    // One event binding object per role ("action-start", "action-end", "action-trigger", "cue"),
    // each only when its event address is given.
    juce::var events;
};

struct EventBindingChange
{
    std::string reaperItemGUID;
    std::string role;
    // The event object as received.
    juce::var binding;
};

// The console's event times of one item.
struct ItemTiming
{
    std::string reaperItemGUID;
    std::optional<double> triggerTime;
    std::optional<double> startTime;
    std::optional<double> endTime;
    std::optional<double> releaseDuration;
};

struct Gma3ApplyPlan
{
    std::vector<TrackBindingChange> trackBindings;
    std::vector<TrackRename> trackRenames;
    std::vector<CueUpdate> cueUpdates;
    std::vector<ItemDeletion> itemDeletions;
    std::vector<ItemCreation> itemCreations;
    // "cueEvents", then "sequenceEvents".
    std::vector<EventBindingChange> eventBindings;
    std::vector<ItemTiming> itemTimings;
    // One text per rejected entry, in the order of parsing.
    std::vector<std::string> errors;
};

// Never throws; a plan that is no object is an empty plan without errors.
Gma3ApplyPlan planGma3Apply(const juce::var& plan);
} // namespace tvrn::sync
