/*
 * Builds the text a deleted track or timecode leaves behind, provided its record shows it was
 * bound to the console. The overloads taking text parse it and pass the object on to those that
 * decide. TrackRemoval uses just the text and writes it within its transaction, whereas the two
 * write functions here store it directly.
 */
#include "writers/Tombstones.h"

#include "model/LegacySchema.h"

namespace tvrn::detail
{
namespace
{
std::optional<std::string> tombstone(const char* guidKey, const std::string& guid, const juce::var& record)
{
    // Works on a clone because a juce::var shares its object with its copies; setting the property
    // on the record itself would change it for other holders too.
    auto copy = legacy::clonedObject(record);
    if (!copy)
        return std::nullopt;
    // The GUID goes into the text itself, replacing any value the record had under that key.
    copy->getDynamicObject()->setProperty(guidKey, juce::String::fromUTF8(guid.c_str()));
    return legacy::recordText(*copy);
}
} // namespace

std::optional<std::string> trackTombstoneText(const std::string& trackGuid, const juce::var& record)
{
    if (record.getDynamicObject() == nullptr)
        return std::nullopt;
    const auto track = legacy::decodeTrack(trackGuid, record, false);
    // Both bindings are required: a record with a console track but no sequence leaves no
    // tombstone.
    if (track.gma3TrackGUID.empty() || track.gma3SequenceGUID.empty())
        return std::nullopt;
    return tombstone(legacy::keys::reaperTrackGUID, trackGuid, record);
}

std::optional<std::string> trackTombstoneText(const std::string& trackGuid, const std::string& recordText)
{
    const auto record = legacy::parseObject(recordText);
    return record ? trackTombstoneText(trackGuid, *record) : std::nullopt;
}

std::optional<std::string> timecodeTombstoneText(const std::string& timecodeGuid, const juce::var& record)
{
    // The object test comes first, so that decoding is not reached with a value that is no object.
    if (record.getDynamicObject() == nullptr ||
        legacy::decodeTimecode(timecodeGuid, record).gma3TimecodeGUID.empty())
        return std::nullopt;
    return tombstone(legacy::keys::timecodeGUID, timecodeGuid, record);
}

std::optional<std::string> timecodeTombstoneText(const std::string& timecodeGuid,
                                                 const std::string& recordText)
{
    const auto record = legacy::parseObject(recordText);
    return record ? timecodeTombstoneText(timecodeGuid, *record) : std::nullopt;
}

void writeTombstoneIfGma3Bound(const ReaperApi& api, const std::string& trackGuid,
                               const std::string& recordText)
{
    if (const auto text = trackTombstoneText(trackGuid, recordText))
        api.setProjectExtState(nullptr, legacy::deletedTracksSection, trackGuid, *text);
}

void writeTimecodeTombstoneIfGma3Bound(const ReaperApi& api, const std::string& timecodeGuid,
                                       const std::string& recordText)
{
    if (const auto text = timecodeTombstoneText(timecodeGuid, recordText))
        api.setProjectExtState(nullptr, legacy::deletedTimecodesSection, timecodeGuid, *text);
}
} // namespace tvrn::detail
