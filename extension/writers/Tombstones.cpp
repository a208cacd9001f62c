#include "writers/Tombstones.h"

#include "model/LegacySchema.h"

namespace tvrn::detail
{
namespace
{
void writeTombstone(const ReaperApi& api, const char* section, const char* guidKey, const std::string& guid,
                    juce::var record)
{
    record.getDynamicObject()->setProperty(guidKey, juce::String::fromUTF8(guid.c_str()));
    api.setProjectExtState(nullptr, section, guid, legacy::recordText(record));
}
} // namespace

void writeTombstoneIfGma3Bound(const ReaperApi& api, const std::string& trackGuid,
                               const std::string& recordText)
{
    const auto record = legacy::parseObject(recordText);
    if (!record)
        return;
    const auto track = legacy::decodeTrack(trackGuid, *record, false);
    if (track.gma3TrackGUID.empty() || track.gma3SequenceGUID.empty())
        return;
    writeTombstone(api, legacy::deletedTracksSection, legacy::keys::reaperTrackGUID, trackGuid, *record);
}

void writeTimecodeTombstoneIfGma3Bound(const ReaperApi& api, const std::string& timecodeGuid,
                                       const std::string& recordText)
{
    const auto record = legacy::parseObject(recordText);
    if (!record)
        return;
    if (legacy::decodeTimecode(timecodeGuid, *record).gma3TimecodeGUID.empty())
        return;
    writeTombstone(api, legacy::deletedTimecodesSection, legacy::keys::timecodeGUID, timecodeGuid, *record);
}
} // namespace tvrn::detail
