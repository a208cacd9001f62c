#pragma once
// The edit batch's operations on the timeline editor's media: audio tracks (named by the GUID the
// editor chose for them) and their clips (items with takes). They change REAPER's objects directly,
// inside the batch's undo block. Tracks and items of the cue-list model are refused: the editor's
// media operations must not strip a cue list's or a timecode's track, nor a cue item.
// Message thread only.

#include "host/ReaperApi.h"
#include "link/BatchOperation.h"
#include "link/BatchRefs.h"
#include "link/ModelObjects.h"

#include <optional>
#include <string>

namespace tvrn::link
{
class MediaOperations
{
public:
    MediaOperations(const ReaperApi& api, ReaProject* project);

    // None when the operation is none of these.
    std::optional<OperationResult> run(const BatchOperation& op, const BatchRefs& refs) const;

private:
    OperationResult createTrack(const BatchOperation& op) const;
    OperationResult editTrack(const BatchOperation& op) const;
    OperationResult deleteTrack(const BatchOperation& op) const;
    OperationResult createClip(const BatchOperation& op, const BatchRefs& refs) const;
    OperationResult editClip(const BatchOperation& op) const;
    OperationResult rebuildClip(const BatchOperation& op, MediaItem* item) const;
    OperationResult deleteClip(const BatchOperation& op) const;
    // The clip names another file than the item's active take plays.
    bool replacesSource(MediaItem* item, const juce::var& clip) const;
    void writeTrack(MediaTrack* track, const juce::var& fields) const;
    // None for a media track or clip the operation may change; else why it may not.
    std::optional<OperationResult> refusedTrack(MediaTrack* track) const;
    std::optional<OperationResult> refusedClip(MediaItem* item) const;

    const ReaperApi& api;
    ReaProject* project;
    ModelObjects model;
};

// The first item, tracks and their items walked in order, whose GUID is exactly the text; null when
// none is, and for the empty text.
MediaItem* findProjectItem(const ReaperApi& api, ReaProject* project, const std::string& guid);
// True when the item has a take whose GUID no element of the list names.
bool hasTakeNotListed(const ReaperApi& api, MediaItem* item, const juce::var& takes);
} // namespace tvrn::link
