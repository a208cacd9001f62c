/*
 * Collects what a deletion takes, then carries it out in two phases. The queueing calls write
 * nothing and may name a track twice. prepare makes the changes REAPER can refuse, and
 * deleteTracks must follow only when it returned true.
 */
#include "writers/TrackRemoval.h"

#include "model/LegacySchema.h"
#include "writers/FolderTracks.h"
#include "writers/Tombstones.h"

namespace tvrn
{
bool TrackRemoval::addTrack(MediaTrack* track, const std::string& guid)
{
    // The set turns away a track already queued, for example a member of two planned timecodes, so
    // it is counted and deleted once.
    if (track == nullptr || !leaving.insert(track).second)
        return false;
    // One unreadable GUID is remembered to the end and makes prepare refuse the whole removal.
    unreadable = unreadable || guid.empty();
    tracks.push_back(track);
    leavingGuids.insert(guid);
    return true;
}

void TrackRemoval::sequenceTrack(MediaTrack* track, const std::string& guid, const std::string& recordText)
{
    if (!addTrack(track, guid))
        return;
    ++sequenceTracks;
    if (auto text = detail::trackTombstoneText(guid, recordText))
        tombstones.push_back({legacy::deletedTracksSection, {guid, std::move(*text)}});
    for (int i = api.itemCount(track) - 1; i >= 0; --i)
    {
        auto itemGuid = api.itemGuid(api.item(track, i));
        // An item whose GUID cannot be read would keep its record after the track is gone.
        unreadable = unreadable || itemGuid.empty();
        records.emplace_back(legacy::cuesSection, std::move(itemGuid));
    }
    records.emplace_back(legacy::tracksSection, guid);
}

void TrackRemoval::folderTrack(MediaTrack* track, const std::string& guid)
{
    addTrack(track, guid);
}

void TrackRemoval::timecodeRecord(const std::string& guid, const std::string& recordText)
{
    if (auto text = detail::timecodeTombstoneText(guid, recordText))
        tombstones.push_back({legacy::deletedTimecodesSection, {guid, std::move(*text)}});
    records.emplace_back(legacy::timecodesSection, guid);
}

bool TrackRemoval::prepare()
{
    // Worked out with the leaving tracks still in place, and applied before any of them goes.
    const auto depths = detail::depthsForRemoval(api, project, leavingGuids);
    if (!write.keep(!unreadable && depths.has_value()))
        return false;
    for (const auto& change : *depths)
        if (!write.setTrackValue(change.track, "I_FOLDERDEPTH", change.depth))
            return false;
    // Tombstones are written before the records are removed, so a refused tombstone stops the
    // removal with those records still there.
    for (const auto& [section, tombstone] : tombstones)
        if (!write.setRecord(section, tombstone.first, tombstone.second))
            return false;
    for (const auto& [section, key] : records)
        if (!write.removeRecord(section, key))
            return false;
    // The leaving tracks are still in the project at this point, so they are passed along.
    write.syncHeaderSlots(leaving);
    return !write.failed();
}

int TrackRemoval::deleteTracks()
{
    for (auto* track : tracks)
        api.deleteTrack(track);
    return sequenceTracks;
}
} // namespace tvrn
