/*
 * Walks a track's items through ReaperApi and turns them into cues, either decoded in full from
 * the stored record or as light cues from the object copy alone. Both readings take position and
 * length from the item itself. Items that yield no record or copy are skipped, so a cue's index in
 * the result can differ from the index of its item on the track.
 */
#include "writers/CueTrackReader.h"

#include "model/LegacySchema.h"
#include "writers/StoredRecords.h"

#include <cmath>

namespace tvrn
{
std::vector<CueEvent> CueTrackReader::storedCuesOnTrack(MediaTrack* track) const
{
    std::vector<CueEvent> cues;
    const int count = api.itemCount(track);
    for (int i = 0; i < count; ++i)
    {
        auto* item = api.item(track, i);
        if (const auto stored = detail::itemRecord(api, item))
            cues.push_back(legacy::decodeCue(api.itemGuid(item), stored->record,
                                             api.itemValue(item, "D_POSITION"),
                                             api.itemValue(item, "D_LENGTH"), false));
    }
    return cues;
}

std::vector<CueEvent> CueTrackReader::readCuesOnTrack(MediaTrack* track) const
{
    std::vector<CueEvent> cues;
    const int count = api.itemCount(track);
    for (int i = 0; i < count; ++i)
        if (auto cue = readCue(api.item(track, i)))
            cues.push_back(std::move(*cue));
    return cues;
}

std::optional<CueEvent> CueTrackReader::readCue(MediaItem* item) const
{
    const auto copy = legacy::parseObject(api.itemString(item, legacy::objectCopyKey));
    if (!copy)
        return std::nullopt;
    CueEvent cue;
    cue.guid = api.itemGuid(item);
    cue.position = api.itemValue(item, "D_POSITION");
    cue.duration = recordedDuration(*copy, api.itemValue(item, "D_LENGTH"));
    cue.cueNumber = legacy::numericProperty(*copy, legacy::keys::cueNumber);
    cue.tags = legacy::tagsProperty(*copy);
    return cue;
}

std::unordered_map<std::string, MediaItem*> CueTrackReader::itemsByGuid(MediaTrack* track) const
{
    std::unordered_map<std::string, MediaItem*> items;
    const int count = api.itemCount(track);
    for (int i = 0; i < count; ++i)
    {
        auto* item = api.item(track, i);
        items.emplace(api.itemGuid(item), item);
    }
    return items;
}

double CueTrackReader::recordedDuration(const juce::var& record, double itemLength)
{
    const auto stored = legacy::numericProperty(record, legacy::keys::duration);
    // A stored 0.0 on an item of length 0.001 gives 0.0, so a zero-length cue survives REAPER's
    // minimum. The same stored 0.0 on an item stretched to 2.0 gives 2.0, and a stored 0.001 or
    // more is passed over for the item's length.
    if (stored && *stored >= 0.0 && *stored < 0.001 && std::abs(0.001 - itemLength) <= 0.0005)
        return *stored;
    return itemLength;
}
} // namespace tvrn
