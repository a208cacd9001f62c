#pragma once
// Stored records edited in place, for the writes that change a few keys of a record they do not own
// whole (console bindings, names and times from the console): the record as stored, or the object's
// own copy when the central record is no JSON object, is handed to an edit, then written back to both
// copies as multi-line JSON. Keys the edit does not touch survive. Message thread only; runs inside
// the caller's undo block, or outside any when write is null.

#include "host/ReaperApi.h"
#include "writers/WriteTransaction.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

namespace tvrn::detail
{
// Changes the record in place; false declines, and nothing is written.
using RecordEdit = std::function<bool(juce::var& record)>;

// With a write, every change goes through it and is put back when it restores; without one, straight
// to REAPER. Each answers true only when the edit agreed and every write of the record succeeded.

// The track record: "guid" set to trackGuid, then the track's copy and the central record.
bool writeTrackRawUpdate(const ReaperApi& api, MediaTrack* track, const std::string& trackGuid,
                         const RecordEdit& edit, WriteTransaction* write = nullptr);
// The cue record: after the edit, the keys that follow the item (position, duration, track, colour)
// are taken from the item as it is now and the obsolete "guid" and "mediaItem" go; then the item's
// copy and the central record.
bool writeCueRawUpdate(const ReaperApi& api, MediaItem* item, const std::string& itemGuid,
                       const RecordEdit& edit, WriteTransaction* write = nullptr);
// The timecode record, which has no object copy.
bool writeTimecodeRawUpdate(const ReaperApi& api, const std::string& timecodeGuid, const RecordEdit& edit,
                            WriteTransaction* write = nullptr);
} // namespace tvrn::detail
