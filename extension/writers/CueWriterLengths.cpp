// The cue writer's lengths and positions: chaining, spacing and one cue's length.

#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "writers/CueFollowUps.h"
#include "writers/CueLocation.h"
#include "writers/CueNumbering.h"
#include "writers/CueRecordUpdate.h"
#include "writers/CueTrackReader.h"
#include "writers/StoredRecords.h"
#include "writers/WriteTransaction.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>

namespace tvrn
{
// Works out the moves from a fresh read and looks the items up only when there is something to
// move. A track that is not found also answers 0.
int CueWriter::spaceCues(const std::string& trackGuid, double minimumGap,
                         const std::set<std::string>& yielding) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto at = CueLocation::ofTrack(api, trackGuid);
    if (!at.found())
        return 0;
    const CueTrackReader reader(api);
    const auto fixes = numbering::spacedPositions(reader.readCuesOnTrack(at.track), minimumGap, yielding);
    if (fixes.empty())
        return 0;
    const auto items = reader.itemsByGuid(at.track);
    int moved = 0;
    for (const auto& fix : fixes)
    {
        const auto found = items.find(fix.guid);
        // An item that is gone or refused is left out of the count, and the remaining moves still
        // go ahead.
        if (found == items.end() || !api.setItemValue(found->second, "D_POSITION", fix.position))
            continue;
        api.updateItem(found->second);
        ++moved;
    }
    // With no transaction around the moves, the project is marked as changed here, and only if an
    // item really moved.
    if (moved > 0)
    {
        api.markProjectDirty(at.project);
        api.refreshArrange();
    }
    return moved;
}

// The snapshot decides only whether REAPER is asked at all. The positions written come from the
// fresh read in the other overload, so an outdated snapshot cannot place an item.
int CueWriter::spaceCues(const std::string& trackGuid, double minimumGap,
                         const std::set<std::string>& yielding, const std::vector<CueEvent>& cues) const
{
    if (numbering::spacedPositions(cues, minimumGap, yielding).empty())
        return 0;
    return spaceCues(trackGuid, minimumGap, yielding);
}

namespace
{
// The length rule for each track type. On a CueList a cue lasts until the next, so cues at 0 s and
// 4 s give the first a length of 4; GoPlus only has overlaps trimmed. Other types, and a missing
// one, get no fixes.
std::vector<numbering::DurationFix> durationFixes(std::optional<TrackType> type,
                                                  const std::vector<CueEvent>& cues)
{
    if (type == TrackType::CueList)
        return numbering::chainedDurations(cues);
    if (type == TrackType::GoPlus)
        return numbering::trimmedOverlaps(cues);
    return {};
}

// Must name the same types as durationFixes: a type added only there would be turned away before
// its rule is asked.
bool chains(std::optional<TrackType> type)
{
    return type == TrackType::CueList || type == TrackType::GoPlus;
}
} // namespace

WriteResult CueWriter::chainCueDurations(const std::string& trackGuid) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto at = CueLocation::ofTrack(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    const auto type = detail::storedTrackType(api, trackGuid);
    // Also catches a track without a stored type, so the dereference below has a value. Having
    // nothing to chain counts as success.
    if (!chains(type))
        return WriteResult::success("Track type does not chain cue lengths");
    const int adjusted = writeChainedDurations(at, *type);
    // Negative means no length had to change; 0 means some had to but REAPER took none, and is
    // reported as a count.
    if (adjusted < 0)
        return WriteResult::success("Cue lengths already chained");
    return WriteResult::success("Adjusted " + std::to_string(adjusted) + " cue length(s)");
}

// The snapshot serves as a cheap test before the track is even located; the lengths written are
// worked out again from REAPER.
int CueWriter::chainCueDurations(const std::string& trackGuid, TrackType storedType,
                                 const std::vector<CueEvent>& cues) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!chains(storedType) || durationFixes(storedType, cues).empty())
        return 0;
    const auto at = CueLocation::ofTrack(api, trackGuid);
    // The fresh read may find the lengths already chained although the snapshot did not; that -1
    // becomes 0, as this overload answers a plain count.
    return at.found() ? std::max(writeChainedDurations(at, storedType), 0) : 0;
}

// The write shared by both chainCueDurations overloads; callers must have settled that the type
// chains. The fixes are written one by one without a transaction, so a refused one does not take
// back the others.
int CueWriter::writeChainedDurations(const CueLocation& at, TrackType type) const
{
    const CueTrackReader reader(api);
    const auto fixes = durationFixes(type, reader.readCuesOnTrack(at.track));
    if (fixes.empty())
        return -1;

    const auto items = reader.itemsByGuid(at.track);
    int adjusted = 0;
    for (const auto& fix : fixes)
    {
        const auto found = items.find(fix.guid);
        if (found == items.end() || !api.setItemValue(found->second, "D_LENGTH", fix.duration))
            continue;
        api.updateItem(found->second);
        ++adjusted;
    }
    api.markProjectDirty(at.project);
    api.refreshArrange();
    return adjusted;
}

// Sets the length on the item and, where it has one, in its record, then chains a cue list, all in
// one undo step.
WriteResult CueWriter::setCueDuration(const std::string& trackGuid, const std::string& itemGuid,
                                      double seconds) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!(std::isfinite(seconds) && seconds >= 0.0))
        return WriteResult::failure("Duration must be a finite number of zero or more");
    const auto at = CueLocation::ofItem(api, trackGuid, itemGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    // An item without a record is no failure: it gets the new length and no record is made for it.
    auto record = detail::itemRecord(api, at.item);

    WriteTransaction write(api, at.project, "TVRN: Set cue length", undoFlags);
    // The item never gets less than 0.001 s, but the record below keeps the value asked for, so 0
    // stays 0 there.
    if (!write.setItemValue(at.item, "D_LENGTH", std::max(seconds, 0.001)))
        return write.refuse("REAPER rejected the new cue length");
    if (record)
    {
        record->record.getDynamicObject()->setProperty(legacy::keys::duration, seconds);
        write.setCueRecord(at.item, itemGuid,
                           cueRecordUpdatedInPlace(api, at.item, trackGuid, record->record));
    }
    // Comes after the cue's own length, so the chain has the last word on a cue list: with cues at
    // 0 s and 4 s, asking 10 s for the first ends at 4 again.
    if (!write.failed() && detail::storedTrackType(api, trackGuid) == TrackType::CueList)
        CueFollowUps(api, write).applyChainedDurations(at.track);
    // Covers the chained neighbours too: if one of their lengths is refused, the requested length
    // is taken back with them.
    if (write.failed())
        return write.rollBack("REAPER rejected part of the cue length update; changes restored");
    api.updateItem(at.item);
    return write.commit("Cue length updated");
}
} // namespace tvrn
