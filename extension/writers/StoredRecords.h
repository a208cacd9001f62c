#pragma once
// Reading the record a write starts from: the central record, or the object's own copy when the
// central one is no JSON object. The text read is what a restore writes back centrally.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn::detail
{
// The messages of the shared lookups, when they fail.
namespace messages
{
inline constexpr const char* noProject = "No active REAPER project";
inline constexpr const char* trackMissing = "Selected REAPER track no longer exists";
inline constexpr const char* itemMissing = "Selected REAPER item no longer exists";
inline constexpr const char* noTrackType = "Selected track has no valid TVRN type";
inline constexpr const char* noItemRecord = "Selected item has no valid TVRN metadata";
inline constexpr const char* noTrackRecord = "Selected track has no valid TVRN metadata";
} // namespace messages

struct StoredRecord
{
    juce::var record;
    std::string textRead;
    bool fromObjectCopy = false;
};

std::optional<StoredRecord> readStoredRecord(const ReaperApi& api, const char* section,
                                             const std::string& key, const std::string& copyText);
std::optional<StoredRecord> itemRecord(const ReaperApi& api, MediaItem* item);
std::optional<StoredRecord> trackRecord(const ReaperApi& api, MediaTrack* track);
// From the central track record only; none when missing or no valid type.
std::optional<TrackType> storedTrackType(const ReaperApi& api, const std::string& trackGuid);
} // namespace tvrn::detail
