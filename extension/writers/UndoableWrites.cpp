/*
 * Writes item values and cue records straight to REAPER, while a WriteTransaction owned by the
 * caller holds the old values and the verdict. Each setter asks firstTouch whether the old value
 * still has to be handed over, writes, and passes the answer through keep, so a single refusal
 * marks the whole transaction as failed.
 */
#include "writers/UndoableWrites.h"

#include "model/LegacySchema.h"
#include "writers/TrackStyle.h"

namespace tvrn
{
namespace
{
// Shares the set with REAPER's own value keys; the brackets keep it apart from them.
constexpr const char* chunkKey = "<chunk>";
}

UndoableWrites::UndoableWrites(const ReaperApi& reaper, WriteTransaction& write)
    : api(reaper), transaction(write)
{
}

bool UndoableWrites::firstTouch(const void* object, const std::string& key)
{
    return remembered.emplace(object, key).second;
}

bool UndoableWrites::setItemValue(MediaItem* item, const char* key, double value)
{
    if (firstTouch(item, key))
        transaction.rememberItemValue(item, key);
    return transaction.keep(api.setItemValue(item, key, value));
}

bool UndoableWrites::setItemString(MediaItem* item, const char* key, const std::string& value)
{
    if (firstTouch(item, key))
        transaction.rememberItemString(item, key);
    return transaction.keep(api.setItemString(item, key, value));
}

bool UndoableWrites::setCueRecord(MediaItem* item, const std::string& itemGuid, const std::string& text)
{
    const bool copied = setItemString(item, legacy::objectCopyKey, text);
    // A record belongs to no object pointer, so its GUID is paired with null. A refused object
    // copy does not stop the record from being tried.
    if (firstTouch(nullptr, itemGuid))
        transaction.rememberRecord(legacy::cuesSection, itemGuid);
    const bool stored =
        transaction.keep(api.setProjectExtState(nullptr, legacy::cuesSection, itemGuid, text));
    return copied && stored;
}

bool UndoableWrites::setCueRecordAndLabel(MediaItem* item, const std::string& itemGuid,
                                          const std::string& text, const std::string& label)
{
    const bool recorded = setCueRecord(item, itemGuid, text);
    // The label stands left of && so that it is written even when the record was refused.
    return setItemString(item, "P_NOTES", label) && recorded;
}

void UndoableWrites::rememberBeforeStyling(MediaItem* item)
{
    if (firstTouch(item, chunkKey))
        transaction.rememberItemChunk(item);
}

bool UndoableWrites::applyItemStyle(MediaItem* item)
{
    rememberBeforeStyling(item);
    return transaction.keep(detail::applyTvrnItemStyle(api, item));
}
} // namespace tvrn
