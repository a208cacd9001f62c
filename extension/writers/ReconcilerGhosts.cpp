// Timecode ghost items, stray items on timecode folder tracks, and the tombstone upkeep.

#include "writers/Reconciler.h"

#include "model/LegacySchema.h"
#include "writers/BatchScope.h"
#include "writers/ProjectScan.h"
#include "writers/ReconcilerSupport.h"
#include "writers/WriteTransaction.h"

#include <cmath>
#include <map>

namespace tvrn
{
namespace
{
using Item = ProjectScan::Item;
using Track = ProjectScan::Track;

// In seconds: a ghost within 0.1 ms of the wanted time is left alone, so rounding does not cause a
// write on each sync.
constexpr double timeTolerance = 0.0001;
// Colours are whole numbers held as doubles, so half a step catches any real difference: 1 against
// 2 differs by 1.
constexpr double colourTolerance = 0.5;
// Ends the walk up the parents even if the map should hold a loop.
constexpr int ancestorLimit = 64;
constexpr int tombstoneFlags = UNDO_STATE_MISCCFG;

// Timecode folder tracks by their GUIDs, each with the label its ghost shows.
std::map<std::string, std::string> timecodeFolders(ProjectScan& scan)
{
    std::map<std::string, std::string> folders;
    for (const auto& key : scan.keys(legacy::timecodesSection))
        if (const auto& record = scan.record(legacy::timecodesSection, key))
        {
            const auto timecode = legacy::decodeTimecode(key, *record);
            // emplace keeps the first entry, so when two timecodes name one folder the label comes
            // from the one listed first. A timecode whose folder track is not found gets no entry,
            // and so no ghost.
            if (const auto* folder = scan.findTrack(timecode.folderTrackGUID))
                folders.emplace(folder->guid(), timecode.name.empty() ? "Timecode" : timecode.name);
        }
    return folders;
}

using Span = ItemSpan;

// A track's span: kept by the scope for a settled track, else read and handed to the scope.
Span trackSpan(ProjectScan& scan, Track& track)
{
    auto* scope = scan.scope();
    const auto key = ProjectScan::foldedKey(track.guid());
    if (scan.settled(track))
        if (const auto* kept = scope->keptSpan(key))
            return *kept;
    Span span;
    // An item at 2.0 lasting 3.0 adds the stretch from 2.0 to 5.0.
    for (auto* item : track.items())
        span.widen(item->position(), item->position() + item->length());
    if (scope != nullptr)
        scope->noteSpan(key, span);
    return span;
}

// The nearest ancestor that is a timecode folder; empty for none.
std::string owningFolder(const std::map<std::string, std::string>& parents,
                         const std::map<std::string, std::string>& folders, const std::string& guid)
{
    // Starts from the track's parent, so a folder is not its own owner. With T in plain folder P
    // and P in timecode folder F, the first step rejects P and the second returns F.
    auto at = parents.find(guid);
    for (int step = 0; step < ancestorLimit && at != parents.end() && !at->second.empty(); ++step)
    {
        if (folders.count(at->second) != 0)
            return at->second;
        at = parents.find(at->second);
    }
    return {};
}

int removeItem(const ReaperApi& api, Track& track, Item* item)
{
    const bool removed = api.deleteItem(track.handle(), item->handle());
    track.itemRemoved(item);
    return removed ? 1 : 0;
}

// Writes just the values that differ and remembers whether REAPER took any of them. Call finish
// last: it updates the item once and counts as one change, however many values were written.
class GhostFit
{
public:
    GhostFit(const ReaperApi& reaperApi, MediaItem* ghost) : api(reaperApi), item(ghost) {}

    void value(const char* key, double current, double wanted, double tolerance)
    {
        // A difference equal to the tolerance is not written. For a position wanted at 1.0,
        // 1.00005 stays and 1.0002 is corrected.
        if (std::fabs(current - wanted) > tolerance)
            note(api.setItemValue(item, key, wanted));
    }

    void notes(const std::string& current, const std::string& wanted)
    {
        if (current != wanted)
            note(api.setItemString(item, "P_NOTES", wanted));
    }

    // Answers whether it counts as a change.
    bool finish() const
    {
        if (!wrote || !accepted)
            return false;
        api.updateItem(item);
        return true;
    }

private:
    void note(bool answer)
    {
        wrote = true;
        accepted = accepted || answer;
    }

    const ReaperApi& api;
    MediaItem* item;
    bool wrote = false;
    bool accepted = false;
};

// One folder's ghosts brought to its span; the changes REAPER accepted.
int fitGhosts(const ReaperApi& api, Track& folder, const Span& span, const std::string& label)
{
    // Pointers are gathered into a list of their own, as removeItem alters the folder's item list.
    std::vector<Item*> ghosts;
    for (auto* item : folder.items())
        if (item->isGhost())
            ghosts.push_back(item);
    // A folder with nothing under it, or with a span of no length, should show no ghost.
    const bool wanted = span.hasItems && span.end > span.start;
    int changes = 0;
    // Starting at 1 spares the first ghost when one is wanted. Of three ghosts, two go then, and
    // all three go when none is wanted.
    for (std::size_t i = wanted ? 1 : 0; i < ghosts.size(); ++i)
        changes += removeItem(api, folder, ghosts[i]);
    if (!wanted)
        return changes;

    Item* kept = ghosts.empty() ? nullptr : ghosts.front();
    MediaItem* ghost = kept != nullptr ? kept->handle() : api.addItem(folder.handle());
    if (ghost == nullptr)
        return changes;
    if (kept == nullptr)
    {
        // This mark is what isTimecodeGhost looks for; without it the new item would pass for a
        // stray one.
        api.setItemString(ghost, Reconciler::ghostKey, "1");
        api.setItemValue(ghost, "C_LOCK", 1.0);
        // The folder's item list was read before the ghost existed, so it has to be read afresh
        // next time.
        folder.forgetItems();
        ++changes;
    }
    // A kept ghost is read through the scan's item, a new one straight from REAPER, as the scan
    // has no item for it here.
    const auto read = [&](double (Item::*field)(), const char* key)
    { return kept != nullptr ? (kept->*field)() : api.itemValue(ghost, key); };
    GhostFit fit(api, ghost);
    fit.value("D_POSITION", read(&Item::position, "D_POSITION"), span.start, timeTolerance);
    fit.value("D_LENGTH", read(&Item::length, "D_LENGTH"), span.end - span.start, timeTolerance);
    fit.value("I_CUSTOMCOLOR", read(&Item::colour, "I_CUSTOMCOLOR"),
              api.trackValue(folder.handle(), "I_CUSTOMCOLOR"), colourTolerance);
    fit.notes(kept != nullptr ? kept->notes() : api.itemString(ghost, "P_NOTES"), label);
    // A new ghost can count twice, once for being added and once for being fitted.
    return changes + (fit.finish() ? 1 : 0);
}

void touched(const ReaperApi& api, ReaProject* project, int count)
{
    // A pass that changed nothing must not mark the project as modified.
    if (count <= 0)
        return;
    api.markProjectDirty(project);
    api.refreshArrange();
}
} // namespace

bool Reconciler::isTimecodeGhost(const ReaperApi& api, MediaItem* item)
{
    return item != nullptr && api.itemString(item, ghostKey) == "1";
}

int Reconciler::deselectTimecodeGhosts() const
{
    std::string path;
    auto* project = api.currentProject(path);
    if (project == nullptr)
        return 0;
    // Collected before any is deselected, since clearing B_UISEL renumbers the selection. With
    // ghosts at 0 and 1, clearing the first at once would move the second to 0, and the read at 1
    // would miss it.
    std::vector<MediaItem*> selected;
    const int count = api.selectedItemCount(project);
    for (int i = 0; i < count; ++i)
        if (auto* item = api.selectedItem(project, i); isTimecodeGhost(api, item))
            selected.push_back(item);
    for (auto* ghost : selected)
    {
        api.setItemValue(ghost, "B_UISEL", 0.0);
        api.updateItem(ghost);
    }
    if (!selected.empty())
        api.refreshArrange();
    return static_cast<int>(selected.size());
}

int Reconciler::purgeTimecodeFolderItems(ProjectScan& scan) const
{
    const auto folders = timecodeFolders(scan);
    if (folders.empty())
        return 0;
    int removed = 0;
    for (auto* track : scan.tracks())
    {
        if (folders.count(track->guid()) == 0)
            continue;
        // A copy, because removeItem changes the track's own list during the loop.
        const auto items = track->items();
        for (auto at = items.rbegin(); at != items.rend(); ++at)
        {
            auto* item = *at;
            if (item->isGhost())
                continue;
            // The cue record goes first, while the item is still there to give its GUID; otherwise
            // the record would outlive its item.
            if (!scan.text(legacy::cuesSection, item->guid()).empty())
                scan.removeRecord(legacy::cuesSection, item->guid());
            removed += removeItem(api, *track, item);
        }
    }
    touched(api, scan.project(), removed);
    return removed;
}

int Reconciler::syncTimecodeGhosts(ProjectScan& scan) const
{
    const auto folders = timecodeFolders(scan);
    if (folders.empty())
        return 0;
    const auto parents = scan.parentFolders();
    std::map<std::string, Span> spans;
    std::map<std::string, Track*> folderTracks;
    for (auto* track : scan.tracks())
    {
        // Folder tracks add nothing to a span. If they did, a ghost would count towards its own
        // length and could not shrink when the items below it do.
        if (folders.count(track->guid()) != 0)
        {
            folderTracks.emplace(track->guid(), track);
            continue;
        }
        const auto owner = owningFolder(parents, folders, track->guid());
        if (owner.empty())
            continue;
        spans[owner].widen(trackSpan(scan, *track));
    }
    int changes = 0;
    // Runs after the whole track list has been measured. A folder no track reported to gets an
    // empty span here, which makes fitGhosts remove its ghosts.
    for (const auto& [guid, folder] : folderTracks)
        changes += fitGhosts(api, *folder, spans[guid], folders.at(guid));
    touched(api, scan.project(), changes);
    return changes;
}

WriteResult Reconciler::dropTombstone(const char* section, const std::string& key) const
{
    std::string path;
    auto* project = api.currentProject(path);
    if (project == nullptr)
        return WriteResult::failure("No active REAPER project");
    WriteTransaction write(api, project, "TVRN: Clear grandMA3 tombstone", tombstoneFlags);
    // Done whether or not the key was there.
    write.setRecord(section, key, "");
    return write.commit("Tombstone cleared");
}

WriteResult Reconciler::deleteTombstone(const std::string& key) const
{
    return dropTombstone(legacy::deletedTracksSection, key);
}

WriteResult Reconciler::deleteTimecodeTombstone(const std::string& key) const
{
    return dropTombstone(legacy::deletedTimecodesSection, key);
}

int Reconciler::clearTombstones() const
{
    std::string path;
    auto* project = api.currentProject(path);
    if (project == nullptr)
        return 0;
    // Both key lists are complete before the first write, so clearing keys cannot disturb the
    // enumeration by index.
    const auto tracks = storedGuids(api, legacy::deletedTracksSection);
    const auto timecodes = storedGuids(api, legacy::deletedTimecodesSection);
    // With nothing stored, no transaction is opened.
    if (tracks.empty() && timecodes.empty())
        return 0;
    WriteTransaction write(api, project, "TVRN: Clear all grandMA3 tombstones", tombstoneFlags);
    for (const auto& key : tracks)
        write.setRecord(legacy::deletedTracksSection, key, "");
    for (const auto& key : timecodes)
        write.setRecord(legacy::deletedTimecodesSection, key, "");
    write.commit("Tombstones cleared");
    return static_cast<int>(tracks.size() + timecodes.size());
}
} // namespace tvrn
