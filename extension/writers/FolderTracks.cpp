/*
 * Works out and changes REAPER's folder nesting, which is held as a depth on each track and so has
 * to be found by walking the tracks in order. Some functions only read: they find parents, an
 * insert position, or the depths that staying tracks would need. Moves that must keep the other
 * tracks' nesting get those depths from depthsForRemoval, write them while the moving tracks are
 * still in place, and only then have REAPER reorder the selection. The plain reparent functions
 * and moveTrackToTopLevel skip that step and just reorder.
 */
#include "writers/FolderTracks.h"

#include "model/LegacySchema.h"
#include "writers/WriteSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tvrn::detail
{
namespace
{
constexpr const char* folderDepthKey = "I_FOLDERDEPTH";

double folderDepth(const ReaperApi& api, MediaTrack* track)
{
    return api.trackValue(track, folderDepthKey);
}

// The 0-based index of the track after `track`.
int indexAfter(const ReaperApi& api, MediaTrack* track)
{
    // The track at index 2 reports number 3, which is the index of the track after it.
    return static_cast<int>(api.trackValue(track, "IP_TRACKNUMBER"));
}

// REAPER reorders whatever is selected, so the selection is narrowed first. Mode 0 is a plain
// move, 1 makes the track a child of the one just before beforeIndex, and 2 extends a folder that
// ends there.
bool moveOnly(const ReaperApi& api, MediaTrack* track, int beforeIndex, int mode)
{
    api.selectOnlyTrack(track);
    return api.reorderSelectedTracksBefore(beforeIndex, mode);
}

// Every track in order with its GUID and its parent folder track's GUID (empty at top level), each
// GUID read once; stops early when visit answers false.
template <typename Visit> void walkWithParents(const ReaperApi& api, ReaProject* project, Visit visit)
{
    OpenFolders open;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        const auto guid = api.trackGuid(track);
        // The visit comes before pass, so a folder track is reported with the folder around it,
        // not with itself.
        if (!visit(track, guid, open.parent()))
            return;
        open.pass(guid, folderDepth(api, track));
    }
}

std::string timecodeFolderGuid(const ReaperApi& api, const std::string& timecodeGuid)
{
    if (timecodeGuid.empty())
        return {};
    const auto record =
        legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, timecodeGuid));
    return record ? legacy::decodeTimecode(timecodeGuid, *record).folderTrackGUID : std::string();
}
} // namespace

// Depth -2 closes the two innermost folders, and closings beyond the open ones are dropped. A
// depth above 1 still opens one folder; one between -1 and 1 changes nothing.
void OpenFolders::pass(const std::string& guid, double depth)
{
    if (depth >= 1.0)
        open.push_back(guid);
    else if (depth <= -1.0)
        for (auto closing = std::trunc(-depth); closing >= 1.0 && !open.empty(); closing -= 1.0)
            open.pop_back();
}

// Answers the index of the first top-level timecode folder with a higher number, or else the place
// just past the last one and its contents; 0 when there is none. A folder of equal number stays
// ahead of the new one.
std::optional<int> timecodeFolderInsertIndex(const ReaperApi& api, ReaProject* project, double number,
                                             const std::map<std::string, double>& folders)
{
    int candidate = 0;
    bool inFolder = false;
    double sum = 0.0;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        // sum is the nesting level before this track, so only top-level tracks are looked up.
        if (sum < 0.5)
        {
            const auto guid = api.trackGuid(track);
            if (guid.empty())
                return std::nullopt;
            const auto folder = folders.find(guid);
            if (folder != folders.end())
            {
                if (folder->second > number)
                    return i;
                inFolder = true;
            }
        }
        sum += folderDepth(api, track);
        // With depths 1, 0, -1 from index 0, the sum is back at 0 after index 2 and the candidate
        // becomes 3. A timecode folder of depth 0 ends at once.
        if (inFolder && sum < 0.5)
        {
            candidate = i + 1;
            inFolder = false;
        }
    }
    return candidate;
}

MediaTrack* insertEmptyFolderTrack(const ReaperApi& api, ReaProject* project, int index)
{
    auto* track = api.insertTrackAtPosition(project, index);
    if (track == nullptr)
        return nullptr;
    if (!api.setTrackValue(track, folderDepthKey, 0.0))
    {
        api.deleteTrack(track);
        return nullptr;
    }
    return track;
}

std::map<std::string, std::string> parentFolderGuids(const ReaperApi& api, ReaProject* project)
{
    std::map<std::string, std::string> parents;
    walkWithParents(api, project,
                    [&parents](MediaTrack*, const std::string& guid, const std::string& parent)
                    {
                        parents[guid] = parent;
                        return true;
                    });
    return parents;
}

std::map<std::string, std::string>
parentFolderGuids(const std::vector<std::pair<std::string, double>>& tracks)
{
    std::map<std::string, std::string> parents;
    OpenFolders open;
    for (const auto& [guid, depth] : tracks)
    {
        parents[guid] = open.parent();
        open.pass(guid, depth);
    }
    return parents;
}

bool reparentAsFirstChildOfFolder(const ReaperApi& api, MediaTrack* track, MediaTrack* folder)
{
    return moveOnly(api, track, indexAfter(api, folder), 1);
}

bool reparentAsLastChildOfFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                 MediaTrack* folder)
{
    double sum = folderDepth(api, folder);
    int index = indexAfter(api, folder);
    // Not a folder yet, so first and last child are the same place, and mode 1 opens the folder.
    if (sum < 1.0)
        return moveOnly(api, track, index, 1);

    const int count = api.trackCount(project);
    // Runs until the folder's opening is cancelled: for depths 1, 0, -1 from index 2, index goes
    // from 3 to 5, just past the last track inside.
    while (sum >= 1.0 && index < count)
        sum += folderDepth(api, api.track(project, index++));
    // With a plain move the track would land behind the closing track, outside the folder.
    return moveOnly(api, track, index, 2);
}

bool moveTrackToTopLevel(const ReaperApi& api, MediaTrack* track)
{
    return moveOnly(api, track, 0, 0);
}

namespace
{
// Sets the depths, remembering what they were; false when REAPER refused one (the others go back).
bool applyDepths(const ReaperApi& api, const std::vector<DepthChange>& changes, std::vector<DepthChange>& old)
{
    for (const auto& change : changes)
    {
        // Noted before the write, so old also covers the track REAPER refuses.
        old.push_back({change.track, folderDepth(api, change.track)});
        if (!api.setTrackValue(change.track, folderDepthKey, change.depth))
            return false;
    }
    return true;
}

bool putBack(const ReaperApi& api, const std::vector<DepthChange>& old)
{
    for (auto change = old.rbegin(); change != old.rend(); ++change)
        api.setTrackValue(change->track, folderDepthKey, change->depth);
    return false;
}

// The tracks leave their place, then move: on a refusal their depths go back.
template <typename Move>
bool moveClosingUp(const ReaperApi& api, ReaProject* project, const std::vector<MediaTrack*>& tracks,
                   std::vector<DepthChange> ownDepths, Move move)
{
    std::set<std::string> guids;
    for (auto* track : tracks)
    {
        const auto guid = api.trackGuid(track);
        if (guid.empty())
            return false;
        guids.insert(guid);
    }
    // Worked out before any depth is written, since it reads the current layout. It names only
    // tracks that stay, while ownDepths is for the tracks that move.
    auto changes = depthsForRemoval(api, project, guids);
    if (!changes)
        return false;
    changes->insert(changes->end(), ownDepths.begin(), ownDepths.end());
    std::vector<DepthChange> old;
    // The move runs only when every depth was accepted.
    if (!applyDepths(api, *changes, old) || !move())
        return putBack(api, old);
    return true;
}
} // namespace

bool moveFolderToTopLevel(const ReaperApi& api, ReaProject* project, MediaTrack* folder)
{
    const int count = api.trackCount(project);
    int first = 0;
    while (first < count && api.track(project, first) != folder)
        ++first;
    if (first == count)
        return false;
    std::vector<MediaTrack*> block{folder};
    double open = folderDepth(api, folder);
    for (int i = first + 1; open > 0.0 && i < count; ++i)
    {
        block.push_back(api.track(project, i));
        open += folderDepth(api, block.back());
    }
    // At the top the block closes only its own folders.
    std::vector<DepthChange> own;
    // If the folder has depth 1 and its only child -2, open ends at -1 and the child gets -2 + 1 =
    // -1. The closing it gives up passes to a track that stays, through depthsForRemoval.
    if (open < 0.0)
        own.push_back({block.back(), folderDepth(api, block.back()) - open});
    return moveClosingUp(api, project, block, own,
                         [&]
                         {
                             // The tracks inside must be selected too, or the folder track would
                             // move without them.
                             api.selectOnlyTrack(folder);
                             for (std::size_t i = 1; i < block.size(); ++i)
                                 api.setTrackSelected(block[i], true);
                             return api.reorderSelectedTracksBefore(0, 0);
                         });
}

bool moveIntoFolderAsLastChild(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                               MediaTrack* folder)
{
    std::vector<DepthChange> own;
    if (folderDepth(api, track) != 0.0)
        own.push_back({track, 0.0});
    // The folder's end is looked up inside the move, after the depths have changed. A folder that
    // held only this track has depth 0 by then and is opened again by mode 1.
    return moveClosingUp(api, project, {track}, own,
                         [&] { return reparentAsLastChildOfFolder(api, project, track, folder); });
}

// The first pass finds each track's level without the removed folders. The second gives each
// staying track the level of the next staying one minus its own, and lists it only if that differs
// from what its depth does now. With depths 1, 0, -1, removing the first track puts the others at
// level 0, so the last goes from -1 to 0.
std::optional<std::vector<DepthChange>> depthsForRemoval(const ReaperApi& api, ReaProject* project,
                                                         const std::set<std::string>& removed)
{
    struct Walked
    {
        MediaTrack* track = nullptr;
        bool removed = false;
        int level = 0;          // folders around it that stay
        int effectiveDepth = 0; // what its depth does, as REAPER reads it
    };
    std::vector<Walked> walked;
    std::vector<bool> open; // the open folders, each marked when it goes
    const auto staying = [&open] { return static_cast<int>(std::count(open.begin(), open.end(), false)); };
    // With nothing removed the walk is skipped, so an unreadable GUID does not matter.
    const int count = removed.empty() ? 0 : api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        const auto guid = api.trackGuid(track);
        if (guid.empty())
            return std::nullopt;
        Walked entry{track, removed.count(guid) != 0, staying(), 0};
        const auto before = open.size();
        const double depth = folderDepth(api, track);
        if (depth >= 1.0)
            open.push_back(entry.removed);
        else if (depth <= -1.0)
            for (auto closing = std::trunc(-depth); closing >= 1.0 && !open.empty(); closing -= 1.0)
                open.pop_back();
        // The real change in open folders: a depth of -3 with one folder open counts as -1.
        entry.effectiveDepth = static_cast<int>(open.size()) - static_cast<int>(before);
        walked.push_back(entry);
    }

    std::vector<DepthChange> changes;
    const Walked* previous = nullptr;
    bool removedSince = false;
    const auto settle = [&](int levelAfter)
    {
        if (previous != nullptr && levelAfter - previous->level != previous->effectiveDepth)
            changes.push_back({previous->track, static_cast<double>(levelAfter - previous->level)});
    };
    for (const auto& entry : walked)
    {
        if (entry.removed)
        {
            removedSince = true;
            continue;
        }
        settle(entry.level);
        previous = &entry;
        removedSince = false;
    }
    // After the last track the level is the number of staying folders still open, so an unclosed
    // folder stays unclosed.
    if (!removedSince)
        settle(staying());
    return changes;
}

void compensateFolderDepthForRemoval(const ReaperApi& api, ReaProject* project,
                                     const std::set<std::string>& removed)
{
    if (const auto changes = depthsForRemoval(api, project, removed))
        for (const auto& change : *changes)
            api.setTrackValue(change.track, folderDepthKey, change.depth);
}

FolderMove planMoveIntoTimecodeFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                      const std::string& timecodeGuid)
{
    FolderMove move;
    const auto folderGuid = timecodeFolderGuid(api, timecodeGuid);
    // An empty folder GUID has to stop here: a top-level track's parent is empty as well and would
    // pass for already inside.
    if (track == nullptr || folderGuid.empty())
        return move;
    // A GUID REAPER does not give could hide the folder or the track's place in it.
    std::string guid;
    std::string parent;
    walkWithParents(api, project,
                    [&](MediaTrack* walked, const std::string& walkedGuid, const std::string& walkedParent)
                    {
                        move.planned = !walkedGuid.empty();
                        if (walkedGuid == folderGuid)
                            move.folder = walked;
                        if (walked == track)
                        {
                            guid = walkedGuid;
                            parent = walkedParent;
                        }
                        return move.planned;
                    });
    if (!move.planned || move.folder == nullptr)
        return move;
    move.alreadyInside = parent == folderGuid;
    if (move.alreadyInside)
        return move;
    auto depths = depthsForRemoval(api, project, {guid});
    // guid is still empty when the walk never met the track, and then nothing is planned.
    move.planned = depths.has_value() && !guid.empty();
    if (!move.planned)
        return move;
    move.depths = std::move(*depths);
    if (folderDepth(api, track) != 0.0)
        move.depths.push_back({track, 0.0});
    return move;
}

bool moveTrackIntoTimecodeFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                 const std::string& timecodeGuid)
{
    const auto move = planMoveIntoTimecodeFolder(api, project, track, timecodeGuid);
    // Being inside already is a success with nothing written; having no folder answers false.
    if (!move.planned || move.folder == nullptr || move.alreadyInside)
        return move.planned && move.alreadyInside;
    for (const auto& change : move.depths)
        if (!api.setTrackValue(change.track, folderDepthKey, change.depth))
            return false;
    return reparentAsFirstChildOfFolder(api, track, move.folder);
}
} // namespace tvrn::detail
