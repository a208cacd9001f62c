/*
 * Takes a snapshot of the stored track, cue and timecode records and later writes back those that
 * differ. capture reads from the current project and remembers its identity; restore compares that
 * identity first, then goes through tracks, their items and the timecodes inside one undo block.
 * Objects are found again by GUID, so a changed track order does no harm, and those that no longer
 * exist are skipped.
 */
#include "sync/Gma3BindingBackup.h"

#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "writers/WriteSupport.h"

namespace tvrn::sync
{
namespace
{
constexpr const char* restoreLabel = "Restore grandMA3 bindings";
// Track configuration, items and miscellaneous configuration, as the reset's own block.
constexpr int restoreUndoFlags = 13;

// True when a write was needed and made.
bool putCentral(const ReaperApi& api, const char* section, const std::string& key, const std::string& kept)
{
    // Equal text is not written again, so the result tells whether this record was really changed.
    if (api.projectExtState(nullptr, section, key) == kept)
        return false;
    // An empty kept text means there was no record at capture time, so one added since is deleted
    // instead of being stored as an empty value.
    if (kept.empty())
        return api.deleteProjectExtState(nullptr, section, key);
    return api.setProjectExtState(nullptr, section, key, kept);
}

// Searches the given track only: an item moved to another track since the capture is not found and
// keeps its present records.
MediaItem* findItem(const ReaperApi& api, MediaTrack* track, const std::string& guid)
{
    for (int i = 0; i < api.itemCount(track); ++i)
        if (auto* item = api.item(track, i); item != nullptr && api.itemGuid(item) == guid)
            return item;
    return nullptr;
}
} // namespace

Gma3BindingBackup Gma3BindingBackup::capture(const ReaperApi& api)
{
    Gma3BindingBackup backup;
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return backup;
    // Without a project the identity stays empty, which restore takes as a backup that must not be
    // written.
    backup.identity = projectIdentity(api);
    for (int i = 0; i < api.trackCount(project); ++i)
    {
        auto* track = api.track(project, i);
        if (track == nullptr)
            continue;
        TrackRecords kept;
        kept.track.guid = api.trackGuid(track);
        kept.track.copy = api.trackString(track, legacy::objectCopyKey);
        kept.track.central = api.projectExtState(nullptr, legacy::tracksSection, kept.track.guid);
        for (int j = 0; j < api.itemCount(track); ++j)
            if (auto* item = api.item(track, j))
            {
                const auto guid = api.itemGuid(item);
                kept.items.push_back({guid, api.itemString(item, legacy::objectCopyKey),
                                      api.projectExtState(nullptr, legacy::cuesSection, guid)});
            }
        backup.tracks.push_back(std::move(kept));
    }
    std::string key;
    std::string value;
    // Enumeration counts up from 0 until the call reports no further entry; key and value are
    // reused as its output.
    for (int i = 0; api.enumProjectExtState(project, legacy::timecodesSection, i, key, value); ++i)
        backup.timecodes[key] = value;
    return backup;
}

bool Gma3BindingBackup::restoreTrack(const ReaperApi& api, ReaProject* project,
                                     const TrackRecords& kept) const
{
    auto* track = detail::findTrack(api, project, kept.track.guid);
    if (track == nullptr)
        return false;
    bool wrote = false;
    // In these lines the write stands before "|| wrote". Turned round, the first successful write
    // would short-circuit the later ones and leave the rest unrestored.
    if (api.trackString(track, legacy::objectCopyKey) != kept.track.copy)
        wrote = api.setTrackString(track, legacy::objectCopyKey, kept.track.copy) || wrote;
    wrote = putCentral(api, legacy::tracksSection, kept.track.guid, kept.track.central) || wrote;
    for (const auto& stored : kept.items)
    {
        auto* item = findItem(api, track, stored.guid);
        if (item == nullptr)
            continue;
        if (api.itemString(item, legacy::objectCopyKey) != stored.copy)
            wrote = api.setItemString(item, legacy::objectCopyKey, stored.copy) || wrote;
        wrote = putCentral(api, legacy::cuesSection, stored.guid, stored.central) || wrote;
    }
    return wrote;
}

bool Gma3BindingBackup::restore(const ReaperApi& api) const
{
    auto* project = detail::currentProject(api);
    // Has to come before the undo block opens, so that a refused restore neither writes nor leaves
    // a block open.
    if (project == nullptr || identity.empty() || projectIdentity(api) != identity)
        return false;
    api.beginUndo(project);
    bool wrote = false;
    for (const auto& kept : tracks)
        wrote = restoreTrack(api, project, kept) || wrote;
    // Covers only the timecodes known at capture; a record created since then is not removed.
    for (const auto& [guid, text] : timecodes)
        wrote = putCentral(api, legacy::timecodesSection, guid, text) || wrote;
    api.endUndo(project, restoreLabel, restoreUndoFlags);
    return wrote;
}
} // namespace tvrn::sync
