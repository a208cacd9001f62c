// Records of deleted objects, their tombstones, and the stored schema version.

#include "writers/Reconciler.h"

#include "model/GuidIndex.h"
#include "model/GuidKey.h"
#include "model/LegacySchema.h"
#include "writers/ProjectScan.h"
#include "writers/ReconcilerSupport.h"
#include "writers/Tombstones.h"

#include <cstdlib>
#include <unordered_set>

namespace tvrn
{
namespace
{
// Keys as REAPER compares them: GUID texts by their bits, any other text folded.
class Keys
{
public:
    void insert(const std::string& key)
    {
        if (const auto guid = GuidKey::parse(key))
            guids.insert(*guid);
        else
            others.insert(ProjectScan::foldedKey(key));
    }
    bool holds(const std::string& key) const
    {
        if (const auto guid = GuidKey::parse(key))
            return guids.find(*guid).has_value();
        return others.count(ProjectScan::foldedKey(key)) != 0;
    }
    bool empty() const { return guids.size() == 0 && others.empty(); }

private:
    GuidIndex guids;
    std::unordered_set<std::string> others;
};

// Every track's and every item's GUID, as keys compare; a settled track's items are left out, as
// the scope lists no cue record of theirs.
void objectKeys(ProjectScan& scan, Keys& tracks, Keys& items)
{
    for (auto* track : scan.tracks())
    {
        tracks.insert(track->guid());
        if (scan.settled(*track))
            continue;
        for (auto* item : track->items())
            items.insert(item->guid());
    }
}

bool named(const Keys& keys, const std::string& key)
{
    return keys.holds(key);
}

std::vector<std::string> missingFrom(const std::vector<std::string>& stored, const Keys& existing)
{
    std::vector<std::string> stale;
    for (const auto& key : stored)
        if (!named(existing, key))
            stale.push_back(key);
    return stale;
}

// A tombstone written before its record goes; false when REAPER refused it, and the record must stay.
bool tombstoneWritten(ProjectScan& scan, const char* section, const std::string& key,
                      const std::optional<std::string>& tombstone)
{
    return !tombstone || scan.reaper().setProjectExtState(nullptr, section, key, *tombstone);
}

// Tombstones of objects that are there again (an undo brought back a deleted track, or a timecode's
// record, without its tombstone) would make the sync delete what the project holds.
int dropRevokedTombstones(ProjectScan& scan, const Keys& tracks)
{
    int dropped = 0;
    const auto trackTombstones = scan.keys(legacy::deletedTracksSection);
    for (const auto& key : trackTombstones)
        if (named(tracks, key) && scan.removeRecord(legacy::deletedTracksSection, key))
            ++dropped;
    Keys timecodes;
    for (const auto& key : scan.keys(legacy::timecodesSection))
        timecodes.insert(key);
    const auto timecodeTombstones = scan.keys(legacy::deletedTimecodesSection);
    for (const auto& key : timecodeTombstones)
        if (named(timecodes, key) && scan.removeRecord(legacy::deletedTimecodesSection, key))
            ++dropped;
    return dropped;
}
} // namespace

std::vector<std::string> storedGuids(const ReaperApi& api, const char* section)
{
    std::vector<std::string> keys;
    std::string key;
    std::string value;
    for (int index = 0; api.enumProjectExtState(nullptr, section, index, key, value); ++index)
        keys.push_back(key);
    return keys;
}

int Reconciler::reconcileDeletedObjects(ProjectScan& scan, int* removedTimecodes) const
{
    if (removedTimecodes != nullptr)
        *removedTimecodes = 0;
    if (scan.project() == nullptr)
        return 0;
    Keys tracks;
    Keys items;
    objectKeys(scan, tracks, items);
    const auto staleTracks = missingFrom(scan.keys(legacy::tracksSection), tracks);
    const auto staleCues = missingFrom(scan.keys(legacy::cuesSection), items);
    std::vector<std::string> staleTimecodes;
    for (const auto& key : scan.keys(legacy::timecodesSection))
        if (const auto& record = scan.record(legacy::timecodesSection, key))
        {
            const auto folder = legacy::decodeTimecode(key, *record).folderTrackGUID;
            if (!folder.empty() && !named(tracks, folder))
                staleTimecodes.push_back(key);
        }

    int removed = 0;
    // A console-bound track whose tombstone REAPER refused keeps its record, and its cues theirs,
    // until a later batch can write the tombstone.
    Keys waiting;
    for (const auto& key : staleTracks)
    {
        const auto& record = scan.record(legacy::tracksSection, key);
        const auto tombstone = record ? detail::trackTombstoneText(key, *record) : std::nullopt;
        if (!tombstoneWritten(scan, legacy::deletedTracksSection, key, tombstone))
        {
            waiting.insert(key);
            continue;
        }
        scan.removeRecord(legacy::tracksSection, key);
        ++removed;
    }
    for (const auto& key : staleCues)
    {
        if (!waiting.empty())
            if (const auto& record = scan.record(legacy::cuesSection, key);
                record && named(waiting, legacy::stringProperty(*record, legacy::keys::trackGUID)))
                continue;
        scan.removeRecord(legacy::cuesSection, key);
        ++removed;
    }
    for (const auto& key : staleTimecodes)
    {
        const auto tombstone =
            detail::timecodeTombstoneText(key, *scan.record(legacy::timecodesSection, key));
        if (!tombstoneWritten(scan, legacy::deletedTimecodesSection, key, tombstone))
            continue;
        scan.removeRecord(legacy::timecodesSection, key);
        if (removedTimecodes != nullptr)
            ++*removedTimecodes;
        ++removed;
    }
    const int dropped = dropRevokedTombstones(scan, tracks);
    if (removed > 0 || dropped > 0)
        api.markProjectDirty(scan.project());
    return removed;
}

Reconciler::SchemaVersion Reconciler::reconcileSchemaVersion(ProjectScan& scan, int migratedFolders) const
{
    if (scan.project() == nullptr)
        return {};
    const auto stored = api.projectExtState(nullptr, legacy::projectSection, legacy::schemaVersionKey);
    const bool holdsRecords = scan.holdsKeys(legacy::tracksSection) ||
                              scan.holdsKeys(legacy::timecodesSection) || scan.holdsKeys(legacy::cuesSection);
    if (stored.empty() && !holdsRecords)
        return {};
    if (!stored.empty())
    {
        const int version = std::atoi(stored.c_str());
        if (version >= currentSchemaVersion)
            return {true, version, version};
    }
    api.setProjectExtState(nullptr, legacy::projectSection, legacy::schemaVersionKey,
                           std::to_string(currentSchemaVersion));
    api.markProjectDirty(scan.project());
    const bool converted = !stored.empty() || migratedFolders > 0;
    return {true, converted ? 1 : currentSchemaVersion, currentSchemaVersion};
}
} // namespace tvrn
