#pragma once
// The cues of a track as the cue writer reads them, in item order, and its items by GUID. Message
// thread only.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvrn
{
class CueTrackReader
{
public:
    explicit CueTrackReader(const ReaperApi& reaperApi) : api(reaperApi) {}

    // Every item with a record, fully decoded, in item order.
    std::vector<CueEvent> storedCuesOnTrack(MediaTrack* track) const;
    // Light cues from the object copies alone (GUID, position, length, number, tags), in item order:
    // what the numbering rules need.
    std::vector<CueEvent> readCuesOnTrack(MediaTrack* track) const;
    // The light cue of one item; none when the item has no object copy.
    std::optional<CueEvent> readCue(MediaItem* item) const;
    // The track's items by GUID, the first of equal GUIDs kept; one pass over the track.
    std::unordered_map<std::string, MediaItem*> itemsByGuid(MediaTrack* track) const;

    // The item's length, or the stored "duration" when that is below REAPER's 1 ms minimum and the
    // item holds just that minimum.
    static double recordedDuration(const juce::var& record, double itemLength);

private:
    const ReaperApi& api;
};
} // namespace tvrn
