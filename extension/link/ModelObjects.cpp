/*
 * Tells the model's tracks and items from others by what is stored with them: a record on the
 * track or item, the ghost mark, or a timecode record that names the track as its folder. An item
 * also counts when the track it lies on does.
 */
#include "link/ModelObjects.h"

#include "model/LegacySchema.h"
#include "writers/StoredRecords.h"

#include <juce_core/juce_core.h>

namespace tvrn::link
{
bool ModelObjects::isModelTrack(MediaTrack* track) const
{
    if (const auto stored = detail::trackRecord(api, track); stored && legacy::trackType(stored->record))
        return true;
    return isTimecodeFolder(api.trackGuid(track));
}

bool ModelObjects::isModelItem(MediaItem* item) const
{
    if (detail::itemRecord(api, item) || api.itemString(item, "P_EXT:TVRN_GHOST") == "1")
        return true;
    MediaTrack* track = api.itemTrack(item);
    return track != nullptr && isModelTrack(track);
}

bool ModelObjects::isTimecodeFolder(const std::string& trackGuid) const
{
    // A stored value that does not parse counts below as naming the folder "", which an empty GUID
    // would equal.
    if (trackGuid.empty())
        return false;
    std::string key;
    std::string value;
    for (int i = 0; api.enumProjectExtState(nullptr, legacy::timecodesSection, i, key, value); ++i)
    {
        const auto record = legacy::parseObject(value);
        const auto folder = record ? legacy::stringProperty(*record, legacy::keys::folderTrackGUID) : "";
        if (juce::String(folder).equalsIgnoreCase(juce::String(trackGuid)))
            return true;
    }
    return false;
}
} // namespace tvrn::link
