/*
 * Reads a stored record, lets the caller's edit change it as JSON and writes the whole text back
 * to the object's own copy and the central section. The three writers differ in what they add
 * after the edit: the track's guid, values taken from the item, or nothing. Each one gives up
 * before the first write when its object is missing, the record cannot be read or the edit
 * declines.
 */
#include "writers/RawRecordUpdate.h"

#include "model/LegacySchema.h"
#include "writers/CueRecordUpdate.h"
#include "writers/StoredRecords.h"

namespace tvrn::detail
{
namespace
{
bool setCentral(const ReaperApi& api, WriteTransaction* write, const char* section, const std::string& key,
                const std::string& text)
{
    return write != nullptr ? write->setRecord(section, key, text)
                            : api.setProjectExtState(nullptr, section, key, text);
}

// The edit agreed and left an object to store.
bool edited(const RecordEdit& edit, juce::var& record)
{
    // The edit gets the var by reference and may replace it, so the object test has to come
    // second. Callers rely on it when they use getDynamicObject() without a check of their own.
    return edit(record) && record.getDynamicObject() != nullptr;
}
} // namespace

bool writeTrackRawUpdate(const ReaperApi& api, MediaTrack* track, const std::string& trackGuid,
                         const RecordEdit& edit, WriteTransaction* write)
{
    if (track == nullptr)
        return false;
    auto stored = readStoredRecord(api, legacy::tracksSection, trackGuid,
                                   api.trackString(track, legacy::objectCopyKey));
    if (!stored || !edited(edit, stored->record))
        return false;
    // Set after the edit, so an edit that changed or removed the guid cannot leave this track's
    // record under another identity.
    stored->record.getDynamicObject()->setProperty(
        legacy::keys::guid, juce::String::fromUTF8(trackGuid.data(), static_cast<int>(trackGuid.size())));
    const auto text = legacy::recordText(stored->record);
    // Both writes are made before either result is judged: a refused copy does not keep the
    // central record from being written, but the answer is still false.
    const bool copied = write != nullptr ? write->setTrackString(track, legacy::objectCopyKey, text)
                                         : api.setTrackString(track, legacy::objectCopyKey, text);
    const bool central = setCentral(api, write, legacy::tracksSection, trackGuid, text);
    return copied && central;
}

bool writeCueRawUpdate(const ReaperApi& api, MediaItem* item, const std::string& itemGuid,
                       const RecordEdit& edit, WriteTransaction* write)
{
    if (item == nullptr)
        return false;
    auto stored =
        readStoredRecord(api, legacy::cuesSection, itemGuid, api.itemString(item, legacy::objectCopyKey));
    if (!stored || !edited(edit, stored->record))
        return false;
    auto* track = api.itemTrack(item);
    // An item on no track is written with an empty track guid rather than refused.
    const auto text = cueRecordUpdatedInPlace(
        api, item, track != nullptr ? api.trackGuid(track) : std::string(), stored->record);
    if (write != nullptr)
        return write->setCueRecord(item, itemGuid, text);
    const bool copied = api.setItemString(item, legacy::objectCopyKey, text);
    const bool central = setCentral(api, write, legacy::cuesSection, itemGuid, text);
    return copied && central;
}

bool writeTimecodeRawUpdate(const ReaperApi& api, const std::string& timecodeGuid, const RecordEdit& edit,
                            WriteTransaction* write)
{
    auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, timecodeGuid));
    if (!record || !edited(edit, *record))
        return false;
    return setCentral(api, write, legacy::timecodesSection, timecodeGuid, legacy::recordText(*record));
}
} // namespace tvrn::detail
