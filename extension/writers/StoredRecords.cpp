/*
 * Gives item and track lookups one shared order of preference, the central record first and the
 * object's own copy second, while the type lookup has no second choice.
 */
#include "writers/StoredRecords.h"

#include "model/LegacySchema.h"

namespace tvrn::detail
{
std::optional<StoredRecord> readStoredRecord(const ReaperApi& api, const char* section,
                                             const std::string& key, const std::string& copyText)
{
    auto central = api.projectExtState(nullptr, section, key);
    if (auto record = legacy::parseObject(central))
        return StoredRecord{*record, std::move(central), false};
    // The flag tells the caller that the project state did not hold this text under the key, so it
    // came from the object.
    if (auto record = legacy::parseObject(copyText))
        return StoredRecord{*record, copyText, true};
    return std::nullopt;
}

std::optional<StoredRecord> itemRecord(const ReaperApi& api, MediaItem* item)
{
    return readStoredRecord(api, legacy::cuesSection, api.itemGuid(item),
                            api.itemString(item, legacy::objectCopyKey));
}

std::optional<StoredRecord> trackRecord(const ReaperApi& api, MediaTrack* track)
{
    return readStoredRecord(api, legacy::tracksSection, api.trackGuid(track),
                            api.trackString(track, legacy::objectCopyKey));
}

std::optional<TrackType> storedTrackType(const ReaperApi& api, const std::string& trackGuid)
{
    // A track whose central entry is lost gives none here, even if its own copy still names a
    // type.
    const auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::tracksSection, trackGuid));
    return record ? legacy::trackType(*record) : std::nullopt;
}
} // namespace tvrn::detail
