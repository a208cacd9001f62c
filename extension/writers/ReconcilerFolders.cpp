// Timecode folder tracks for timecodes of older projects, and sequence tracks' timecodes following
// the folder that really holds them.

#include "writers/Reconciler.h"

#include "host/Log.h"
#include "model/LegacySchema.h"
#include "writers/FolderTracks.h"
#include "writers/ProjectScan.h"
#include "writers/ReconcilerSupport.h"
#include "writers/TrackStyle.h"
#include "writers/WriteSupport.h"

#include <algorithm>
#include <map>

namespace tvrn
{
namespace
{
// Names the undo step that migrateTimecodeFolders opens when at least one timecode lacks a folder.
constexpr const char* migrationLabel = "TVRN: Migrate timecode folder tracks";
// The migration changes track order and names, stored records and the header effect's parameters,
// so the undo point has to take in track, FX and misc state; project extension state belongs to
// the last.
constexpr int migrationFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_FX | UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG;
constexpr const char* logPrefix = "migrateTimecodeFolders: ";

// A timecode lifted out of the scan, so the migration can edit it while records are rewritten. The
// raw record stays beside the decoded values because encodeTimecodeUpdate takes both.
struct StoredTimecode
{
    std::string key;
    Timecode timecode;
    juce::var record;
};

std::vector<StoredTimecode> storedTimecodes(ProjectScan& scan)
{
    std::vector<StoredTimecode> timecodes;
    for (const auto& key : scan.keys(legacy::timecodesSection))
        if (const auto& record = scan.record(legacy::timecodesSection, key))
            timecodes.push_back({key, legacy::decodeTimecode(key, *record), *record});
    return timecodes;
}

// The tables of one migration: timecode keys as REAPER compares them, folders by their tracks' GUIDs.
struct Folders
{
    // Folder GUID to timecode number, 0.0 for a timecode without one. The search for a new
    // folder's index works from it.
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> ofTimecode;
    // The reverse of ofTimecode, built at the end of giveFolders. Its values are folded keys, so
    // compare them with sameGuid.
    std::map<std::string, std::string> timecodeOf;
    // Keys as stored, not folded, which is why isNew compares with sameGuid.
    std::vector<std::string> newTimecodes;

    bool isNew(const std::string& timecode) const
    {
        return std::any_of(newTimecodes.begin(), newTimecodes.end(),
                           [&](const std::string& key) { return reconcile::sameGuid(key, timecode); });
    }
};

// Carries the state of one run. giveFolders must come first, since the other two steps work from
// the timecodeOf table it fills.
class Migration
{
public:
    Migration(const ReaperApi& reaperApi, ProjectScan& projectScan)
        : api(reaperApi), scan(projectScan), project(projectScan.project())
    {
    }

    int changes = 0;
    Folders folders;

    void giveFolders(std::vector<StoredTimecode>& timecodes)
    {
        // The numbers of existing folders are gathered before any folder is made. With timecode 1
        // lacking a folder and timecode 2 having one, the 2 is already known when the place for 1
        // is sought, whatever order they are stored in.
        for (const auto& stored : timecodes)
            if (const auto* folder = scan.findTrack(stored.timecode.folderTrackGUID))
                folders.numbers[folder->guid()] = stored.timecode.number.value_or(0.0);
        for (auto& stored : timecodes)
        {
            const auto& folderGuid = stored.timecode.folderTrackGUID;
            // A timecode that names a folder gets no second one, even when that track is gone; in
            // that case it enters neither lookup table.
            if (!folderGuid.empty())
            {
                if (const auto* folder = scan.findTrack(folderGuid))
                    folders.ofTimecode[ProjectScan::foldedKey(stored.key)] = folder->guid();
                continue;
            }
            createFolder(stored);
        }
        // When two timecodes name the same folder, the later key in map order wins: with keys A
        // and B on one folder, the entry ends as B.
        for (const auto& [timecode, folder] : folders.ofTimecode)
            folders.timecodeOf[folder] = timecode;
    }

    // Settles sequence tracks' stored timecodes against their direct parents. If they agree,
    // nothing happens; if the stored timecode has just got its folder, the track moves into it;
    // otherwise the parent wins. A track stored under A but sitting in B's existing folder becomes
    // B's, and one outside any timecode folder ends with an empty timecode.
    void followFolders()
    {
        auto parents = scan.parentFolders();
        for (std::size_t index = 0; index < scan.tracks().size(); ++index)
        {
            auto& track = *scan.tracks()[index];
            if (folders.timecodeOf.count(track.guid()) != 0)
                continue;
            const auto& record = reconcile::trackRecord(scan, track);
            if (!record)
                continue;
            auto decoded = legacy::decodeTrack(track.guid(), *record, false);
            const auto stored = decoded.tc;
            const auto& parent = parents[track.guid()];
            const auto actual = timecodeIn(parent);
            if (reconcile::sameGuid(stored, actual))
                continue;
            // A folder made in this run starts empty, so the parent says nothing yet about the
            // tracks that belong in it. Without this case their stored timecode would be
            // overwritten before they could be moved. A refused move leaves the record as it was.
            if (!stored.empty() && folders.isNew(stored))
            {
                if (bootstrap(track, index, stored))
                    parents[track.guid()] = folders.ofTimecode[ProjectScan::foldedKey(stored)];
                continue;
            }
            host::log(logPrefix + std::string("track ") + track.name() + " index " + std::to_string(index) +
                      " parent='" + parent + "' actualTimecode='" + actual + "' storedTimecode='" + stored +
                      "' -> overwriting stored with actual");
            decoded.tc = actual;
            const auto text = legacy::encodeTrackUpdate(*record, decoded);
            if (!text)
                continue;
            const auto name =
                detail::trackDisplayName(decoded, reconcile::timecodeNumber(scan, actual), *record);
            // Name, copy and central record are each tried before the results are judged, so one
            // refusal does not hold back the others; the track counts as changed when all three
            // were accepted.
            const bool named = track.setName(name);
            const bool copied = track.setCopy(*text);
            if (scan.setRecord(legacy::tracksSection, track.guid(), *text) && named && copied)
                ++changes;
        }
    }

    // Answers whether a folder moved.
    bool foldersToTopLevel()
    {
        bool moved = false;
        auto parents = scan.parentFolders();
        for (const auto& [folderGuid, timecode] : folders.timecodeOf)
        {
            auto* folder = scan.findTrack(folderGuid);
            if (folder == nullptr || parents[folderGuid].empty() ||
                !detail::moveFolderToTopLevel(api, project, folder->handle()))
                continue;
            scan.tracksMoved();
            // Moving a folder can change the nesting of others, so the next one is judged by fresh
            // parents.
            parents = scan.parentFolders();
            moved = true;
            ++changes;
        }
        return moved;
    }

private:
    std::string timecodeIn(const std::string& parent) const
    {
        const auto found = folders.timecodeOf.find(parent);
        return found == folders.timecodeOf.end() ? std::string() : found->second;
    }

    void createFolder(StoredTimecode& stored)
    {
        const double number = stored.timecode.number.value_or(0.0);
        const auto index = detail::timecodeFolderInsertIndex(api, project, number, folders.numbers);
        // Without an index or a track the timecode stays folderless and its record untouched, so a
        // later run can try again.
        auto* track = index ? detail::insertEmptyFolderTrack(api, project, *index) : nullptr;
        if (track == nullptr)
            return;
        scan.tracksMoved();
        const auto guid = api.trackGuid(track);
        // Entered at once, so the next folder made in this run is placed with this one in view.
        folders.numbers[guid] = number;
        api.setTrackString(track, "P_NAME", stored.timecode.name);
        detail::applyTimecodeGroupStyle(api, track);
        // Set before encoding, so the stored record names the folder and the next run does not
        // create another.
        stored.timecode.folderTrackGUID = guid;
        if (const auto text = legacy::encodeTimecodeUpdate(stored.record, stored.timecode))
            scan.setRecord(legacy::timecodesSection, stored.key, *text);
        folders.ofTimecode[ProjectScan::foldedKey(stored.key)] = guid;
        folders.newTimecodes.push_back(stored.key);
        host::log(logPrefix + std::string("created folder ") + guid + " for timecode " + stored.key + " (" +
                  stored.timecode.name + ")");
        ++changes;
    }

    bool bootstrap(ProjectScan::Track& track, std::size_t index, const std::string& stored)
    {
        const auto start = logPrefix + std::string("track ") + track.name();
        const auto recorded = folders.ofTimecode.find(ProjectScan::foldedKey(stored));
        if (recorded == folders.ofTimecode.end())
        {
            host::log(start + " wants timecode " + stored + " but no folder is recorded for it");
            return false;
        }
        auto* folder = scan.findTrack(recorded->second);
        if (folder == nullptr)
        {
            host::log(start + " wants folder " + recorded->second + " which is gone");
            return false;
        }
        const bool moved = detail::moveIntoFolderAsLastChild(api, project, track.handle(), folder->handle());
        host::log(logPrefix + std::string("bootstrap ") + track.name() + " index " + std::to_string(index) +
                  " into folder " + recorded->second + " -> " + (moved ? "moved" : "REFUSED"));
        if (!moved)
            return false;
        scan.tracksMoved();
        ++changes;
        return true;
    }

    const ReaperApi& api;
    ProjectScan& scan;
    ReaProject* project;
};
} // namespace

int Reconciler::migrateTimecodeFolders(ProjectScan& scan, int* migrated) const
{
    if (migrated != nullptr)
        *migrated = 0;
    auto* project = scan.project();
    if (project == nullptr)
        return 0;
    auto timecodes = storedTimecodes(scan);
    // Decided before giveFolders runs, as that fills in the missing folder GUIDs.
    const bool block =
        std::any_of(timecodes.begin(), timecodes.end(),
                    [](const StoredTimecode& stored) { return stored.timecode.folderTrackGUID.empty(); });
    if (block)
        api.beginUndo(project);

    Migration migration(api, scan);
    migration.giveFolders(timecodes);
    if (migrated != nullptr)
        *migrated = static_cast<int>(migration.folders.newTimecodes.size());
    migration.followFolders();
    const bool foldersMoved = migration.foldersToTopLevel();

    if (migration.changes > 0)
    {
        api.markProjectDirty(project);
        api.refreshArrange();
    }
    // Moved tracks show their new index in the header effect, inside the block when there is one.
    if (block || foldersMoved)
        detail::syncHeaderSlotParameters(api, project);
    // No path between beginUndo and here returns early; keep it so, or the block stays open.
    if (block)
        api.endUndo(project, migrationLabel, migrationFlags);
    return migration.changes;
}
} // namespace tvrn
