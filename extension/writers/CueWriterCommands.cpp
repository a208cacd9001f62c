// The cue writer's console commands on Command tracks.

#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "writers/CueLocation.h"
#include "writers/CueRecordUpdate.h"
#include "writers/CueTrackReader.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/WriteTransaction.h"

#include <juce_events/juce_events.h>

namespace tvrn
{
namespace
{
constexpr const char* commandLabel = "TVRN: Set command action";

// One item's finished record and label, made before the transaction opens, so a cue that cannot be
// read or encoded drops out before anything is written.
struct PreparedCue
{
    MediaItem* item = nullptr;
    std::string guid;
    std::string text;
    std::string label;
};
} // namespace

// Works in two passes: the first reads, patches and encodes every cue, the second only writes. A
// GUID listed twice is prepared twice from the same stored record, so the patch does not build on
// itself.
WriteResult CueWriter::setCueCommand(const std::string& trackGuid, const std::vector<std::string>& itemGuids,
                                     const commands::Patch& patch) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto at = CueLocation::ofTrack(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    const CueTrackReader reader(api);
    // A track without a stored type compares unequal as well and is refused here.
    if (detail::storedTrackType(api, trackGuid) != TrackType::Command)
        return WriteResult::failure("Only items on a command track have an action");

    const auto items = reader.itemsByGuid(at.track);
    std::vector<PreparedCue> prepared;
    for (const auto& guid : itemGuids)
    {
        const auto found = items.find(guid);
        // Unknown items, and below those without a record, are passed over without failing the
        // rest: of three GUIDs with one unknown and one lacking a record, the third is still
        // changed and the call succeeds.
        if (found == items.end())
            continue;
        auto* item = found->second;
        auto record = detail::itemRecord(api, item);
        if (!record)
            continue;
        // Position and length come from the item as REAPER holds it now, not from the stored
        // record.
        auto cue = legacy::decodeCue(guid, record->record, api.itemValue(item, "D_POSITION"),
                                     api.itemValue(item, "D_LENGTH"), false);
        commands::applyPatch(cue, patch);
        // Encoded over the existing record, with the label made from the patched cue so that the
        // two agree.
        if (const auto text =
                legacy::encodeCueUpdate(record->record, cue, trackGuid, api.itemValue(item, "I_CUSTOMCOLOR")))
            prepared.push_back(
                {item, guid, *text, detail::cueLabel(cue.name, TrackType::Command, cue.cueNumber, cue.tags)});
    }
    if (prepared.empty())
        return WriteResult::failure("No item with TVRN metadata to change");

    WriteTransaction write(api, at.project, commandLabel, undoFlags);
    for (const auto& cue : prepared)
    {
        write.setCueRecordAndLabel(cue.item, cue.guid, cue.text, cue.label);
        api.updateItem(cue.item);
    }
    // Tested once after the loop: a single refused item takes back the changes to all of them.
    if (write.failed())
        return write.rollBack("REAPER rejected part of the action update; changes restored");
    return write.commit("Action updated");
}

// Replaces the command in the stored record and, unlike setCueCommand, writes no label.
WriteResult CueWriter::storeCueCommand(const std::string& trackGuid, const std::string& itemGuid,
                                       const std::optional<CueCommand>& command) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto at = CueLocation::ofItem(api, trackGuid, itemGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    if (detail::storedTrackType(api, trackGuid) != TrackType::Command)
        return WriteResult::failure("Not a command track");
    auto record = detail::itemRecord(api, at.item);
    if (!record)
        return WriteResult::failure(detail::messages::noItemRecord);
    // A juce::var shares its object instead of copying it, so this change is already in the record
    // passed on in the next step.
    legacy::setCommandProperty(*record->record.getDynamicObject(), command);
    const auto text = cueRecordUpdatedInPlace(api, at.item, trackGuid, record->record);

    // One record in two places: when either refuses, both are put back, so nothing changed.
    WriteTransaction write(api, at.project, commandLabel, undoFlags);
    if (!write.setCueRecord(at.item, itemGuid, text))
        return write.refuse("REAPER rejected the new action");
    return write.commit("Action stored");
}
} // namespace tvrn
