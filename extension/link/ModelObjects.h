#pragma once
// The tracks and items that belong to the cue-list model: typed sequence tracks, timecode folders,
// cue items and timecode ghosts. The editor's media and clip operations leave them alone: they
// carry records the model keeps in step, which a plain edit of the track or item would break.
// Reads REAPER's current project; message thread only.

#include "host/ReaperApi.h"

namespace tvrn::link
{
class ModelObjects
{
public:
    explicit ModelObjects(const ReaperApi& reaperApi) : api(reaperApi) {}

    // A track with a valid sequence type, or the folder track of a stored timecode.
    bool isModelTrack(MediaTrack* track) const;
    // An item with a cue record or the ghost mark, or one on a model track.
    bool isModelItem(MediaItem* item) const;

private:
    bool isTimecodeFolder(const std::string& trackGuid) const;

    const ReaperApi& api;
};
} // namespace tvrn::link
