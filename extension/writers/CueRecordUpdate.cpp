/*
 * Brings the keys that depend on the item up to date in an already parsed cue record, then turns
 * the whole object back into text, so keys not named here keep what the caller set.
 */
#include "writers/CueRecordUpdate.h"

#include "model/LegacySchema.h"
#include "writers/CueTrackReader.h"

namespace tvrn
{
std::string cueRecordUpdatedInPlace(const ReaperApi& api, MediaItem* item, const std::string& trackGuid,
                                    const juce::var& record)
{
    namespace keys = legacy::keys;
    // The edits go to the object that record refers to, so the caller's var shows them too; record
    // must hold an object.
    auto* object = record.getDynamicObject();
    object->removeProperty(keys::guid);
    object->removeProperty(keys::mediaItem);
    object->setProperty(keys::position, api.itemValue(item, "D_POSITION"));
    object->setProperty(keys::duration,
                        CueTrackReader::recordedDuration(record, api.itemValue(item, "D_LENGTH")));
    if (!trackGuid.empty())
        object->setProperty(keys::trackGUID,
                            juce::String::fromUTF8(trackGuid.data(), static_cast<int>(trackGuid.size())));
    if (const double colour = api.itemValue(item, "I_CUSTOMCOLOR"); colour != 0.0)
        object->setProperty(keys::color, colour);
    return legacy::recordText(record);
}
} // namespace tvrn
