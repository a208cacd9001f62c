/*
 * Carries one cue's edit over to other items through the caller's transaction. Mirroring walks a
 * track's items, decodes each record, and rewrites those whose number matches the old one; the
 * sibling variant repeats that walk on other tracks. Chaining reads the track again, so it has to
 * run after positions have been written.
 */
#include "writers/CueFollowUps.h"

#include "model/LegacySchema.h"
#include "writers/CueNumbering.h"
#include "writers/CueTrackReader.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"

#include <algorithm>

namespace tvrn
{
int CueFollowUps::mirrorCueOnTrack(MediaTrack* track, const std::string& trackGuid,
                                   const std::string& excludedItemGuid, const Mirror& mirror) const
{
    int changed = 0;
    const int count = api.itemCount(track);
    for (int i = 0; i < count; ++i)
    {
        auto* item = api.item(track, i);
        // The GUID test goes through write.keep() and not a plain condition, so the transaction
        // learns of an item without one. An empty excludedItemGuid excludes nothing, which is what
        // the sibling walk passes.
        const auto guid = api.itemGuid(item);
        // Without its GUID a cue's record cannot be found or written.
        if (!write.keep(!guid.empty()) || (!excludedItemGuid.empty() && guid == excludedItemGuid))
            continue;
        const auto stored = detail::itemRecord(api, item);
        if (!stored)
            continue;
        // Position and length are taken from the item itself, not from its record.
        auto cue = legacy::decodeCue(guid, stored->record, api.itemValue(item, "D_POSITION"),
                                     api.itemValue(item, "D_LENGTH"), false);
        // The old number is matched within the numbering tolerance, and cues without a number
        // never match.
        if (!cue.cueNumber || !numbering::sameNumber(*cue.cueNumber, mirror.oldNumber))
            continue;
        // Only these three fields are replaced. The cue keeps its own tags, position and length,
        // and its label is built from those tags.
        cue.name = mirror.name;
        cue.cueNumber = mirror.newNumber;
        cue.fadeTime = mirror.fadeTime;
        const auto text =
            legacy::encodeCueUpdate(stored->record, cue, trackGuid, api.itemValue(item, "I_CUSTOMCOLOR"));
        if (!text)
            continue;
        write.setCueRecordAndLabel(item, guid, *text,
                                   detail::cueLabel(cue.name, mirror.type, cue.cueNumber, cue.tags));
        api.updateItem(item);
        ++changed;
    }
    return changed;
}

int CueFollowUps::mirrorCueToSiblings(ReaProject* project, MediaTrack* track, const std::string& trackGuid,
                                      const Mirror& mirror) const
{
    const auto stored = detail::trackRecord(api, track);
    const auto sequenceGuid =
        stored ? legacy::decodeTrack(trackGuid, stored->record, false).gma3SequenceGUID : std::string();
    int changed = 0;
    for (const auto& siblingGuid : detail::siblingTrackGuids(api, project, sequenceGuid, trackGuid))
    {
        // The GUID may name a track that is not found, hence the null test. The sibling's own GUID
        // is passed on, because each record is encoded with the GUID of the track it lies on.
        auto* sibling = detail::findTrack(api, project, siblingGuid);
        if (sibling != nullptr && detail::storedTrackType(api, siblingGuid) == mirror.type)
            changed += mirrorCueOnTrack(sibling, siblingGuid, {}, mirror);
    }
    return changed;
}

void CueFollowUps::applyChainedDurations(MediaTrack* track) const
{
    const CueTrackReader reader(api);
    const auto cues = reader.readCuesOnTrack(track);
    // A cue whose GUID REAPER does not give cannot be told apart: the lengths cannot be chained.
    if (!write.keep(
            std::none_of(cues.begin(), cues.end(), [](const CueEvent& cue) { return cue.guid.empty(); })))
        return;
    // Only lengths that are off come back. With cues at 0, 4 and 10 lasting 4, 1 and 2, the second
    // alone is set to 6; the last has no next cue and keeps its 2.
    const auto fixes = numbering::chainedDurations(cues);
    if (fixes.empty())
        return;
    const auto items = reader.itemsByGuid(track);
    // The fixes name their cues by GUID, so an item filed under the empty GUID stops the chaining
    // before any length is written.
    if (!write.keep(items.count({}) == 0))
        return;
    for (const auto& fix : fixes)
    {
        const auto found = items.find(fix.guid);
        // The item is refreshed only when its new length was accepted.
        if (found != items.end() && write.setItemValue(found->second, "D_LENGTH", fix.duration))
            api.updateItem(found->second);
    }
}
} // namespace tvrn
