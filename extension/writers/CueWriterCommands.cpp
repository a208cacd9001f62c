// The cue writer's console commands on Command tracks.

#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "writers/CueLocation.h"
#include "writers/CueRecordUpdate.h"
#include "writers/CueTrackReader.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/UndoableWrites.h"
#include "writers/WriteTransaction.h"

namespace tvrn
{
namespace
{
constexpr const char* commandLabel = "TVRN: Set command action";

struct PreparedCue
{
    MediaItem* item = nullptr;
    std::string guid;
    std::string text;
    std::string label;
};
} // namespace

WriteResult CueWriter::setCueCommand(const std::string& trackGuid, const std::vector<std::string>& itemGuids,
                                     const commands::Patch& patch) const
{
    const auto at = CueLocation::ofTrack(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    const CueTrackReader reader(api);
    if (detail::storedTrackType(api, trackGuid) != TrackType::Command)
        return WriteResult::failure("Only items on a command track have an action");

    const auto items = reader.itemsByGuid(at.track);
    std::vector<PreparedCue> prepared;
    for (const auto& guid : itemGuids)
    {
        const auto found = items.find(guid);
        if (found == items.end())
            continue;
        auto* item = found->second;
        auto record = detail::itemRecord(api, item);
        if (!record)
            continue;
        auto cue = legacy::decodeCue(guid, record->record, api.itemValue(item, "D_POSITION"),
                                     api.itemValue(item, "D_LENGTH"), false);
        commands::applyPatch(cue, patch);
        if (const auto text =
                legacy::encodeCueUpdate(record->record, cue, trackGuid, api.itemValue(item, "I_CUSTOMCOLOR")))
            prepared.push_back(
                {item, guid, *text, detail::cueLabel(cue.name, TrackType::Command, cue.cueNumber, cue.tags)});
    }
    if (prepared.empty())
        return WriteResult::failure("No item with TVRN metadata to change");

    WriteTransaction transaction(api, at.project, commandLabel, 12);
    UndoableWrites writes(api, transaction);
    transaction.begin();
    for (const auto& cue : prepared)
    {
        writes.setCueRecordAndLabel(cue.item, cue.guid, cue.text, cue.label);
        api.updateItem(cue.item);
    }
    if (writes.failed())
        return transaction.rollBack("REAPER rejected part of the action update; changes restored");
    return transaction.commit("Action updated");
}

WriteResult CueWriter::storeCueCommand(const std::string& trackGuid, const std::string& itemGuid,
                                       const std::optional<CueCommand>& command) const
{
    const auto at = CueLocation::ofItem(api, trackGuid, itemGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    if (detail::storedTrackType(api, trackGuid) != TrackType::Command)
        return WriteResult::failure("Not a command track");
    auto record = detail::itemRecord(api, at.item);
    if (!record)
        return WriteResult::failure(detail::messages::noItemRecord);
    legacy::setCommandProperty(*record->record.getDynamicObject(), command);
    const auto text = cueRecordUpdatedInPlace(api, at.item, trackGuid, record->record);

    // One record in two places: when the second refuses, the first is put back, so nothing changed.
    WriteTransaction transaction(api, at.project, commandLabel, 12);
    const auto oldCopy = api.itemString(at.item, legacy::objectCopyKey);
    transaction.begin();
    if (!api.setItemString(at.item, legacy::objectCopyKey, text))
        return transaction.refuse("REAPER rejected the new action");
    if (!api.setProjectExtState(nullptr, legacy::cuesSection, itemGuid, text))
    {
        api.setItemString(at.item, legacy::objectCopyKey, oldCopy);
        return transaction.refuse("REAPER rejected the new action");
    }
    return transaction.commit("Action stored");
}
} // namespace tvrn
