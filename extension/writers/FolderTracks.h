#pragma once
// Placing tracks in REAPER's folder structure. I_FOLDERDEPTH 1 opens a folder, 0 is an ordinary
// track, -n closes n folders after the track; IP_TRACKNUMBER is 1-based. The reorder routines answer
// what REAPER's reorder answered and leave only the moved track selected.

#include "host/ReaperApi.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tvrn::detail
{
// Where a new timecode folder goes so that top-level timecode folders stay in ascending order; none
// when a top-level track's GUID cannot be read.
std::optional<int> timecodeFolderInsertIndex(const ReaperApi& api, ReaProject* project, double number,
                                             const std::map<std::string, double>& folders);
// A new ordinary track at index; null when REAPER made none or refused its depth.
MediaTrack* insertEmptyFolderTrack(const ReaperApi& api, ReaProject* project, int index);
// The folders open around a track as REAPER nests tracks by their folder depths.
class OpenFolders
{
public:
    // The innermost open folder track's GUID; empty at the top level.
    const std::string& parent() const { return open.empty() ? none : open.back(); }
    // After the track: the folder it opens, or the folders it closes.
    void pass(const std::string& guid, double depth);

private:
    std::vector<std::string> open;
    std::string none;
};

// Every track's parent folder track GUID; the empty text at top level.
std::map<std::string, std::string> parentFolderGuids(const ReaperApi& api, ReaProject* project);
// The same from every track's GUID and folder depth, in track order.
std::map<std::string, std::string>
parentFolderGuids(const std::vector<std::pair<std::string, double>>& tracks);

bool reparentAsFirstChildOfFolder(const ReaperApi& api, MediaTrack* track, MediaTrack* folder);
bool reparentAsLastChildOfFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                 MediaTrack* folder);
bool moveTrackToTopLevel(const ReaperApi& api, MediaTrack* track);
// REAPER's reorder moves only the tracks selected, each with its folder depth, so these two first
// close up the place the tracks leave. Both leave the other tracks' nesting as it was and answer
// false, with nothing changed, when REAPER refused or a GUID could not be read.
// The folder track with every track inside it, to the top of the project.
bool moveFolderToTopLevel(const ReaperApi& api, ReaProject* project, MediaTrack* folder);
// The track as the folder's last direct child.
bool moveIntoFolderAsLastChild(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                               MediaTrack* folder);
struct DepthChange
{
    MediaTrack* track = nullptr;
    double depth = 0.0;
};

// The folder depths the tracks that stay need when the tracks in removed go: each keeps its place in
// the nesting, and the children of a removed folder move up into its place. A run of removed tracks
// that ends the project leaves the track before it alone. None when a track's GUID cannot be read,
// since a track removed could then pass for one that stays.
std::optional<std::vector<DepthChange>> depthsForRemoval(const ReaperApi& api, ReaProject* project,
                                                         const std::set<std::string>& removed);
// Before the tracks are deleted: keeps the nesting of the others intact.
void compensateFolderDepthForRemoval(const ReaperApi& api, ReaProject* project,
                                     const std::set<std::string>& removed);

// How a track gets into its timecode's folder: the depths that take it out of its place first, so
// that its old folder keeps its other tracks and it arrives without closing folders of its own.
struct FolderMove
{
    // False when a GUID could not be read: the track must not move, and the write fails.
    bool planned = true;
    // The timecode's folder track; null when it has none, and the track stays where it is.
    MediaTrack* folder = nullptr;
    bool alreadyInside = false;
    std::vector<DepthChange> depths;
};
FolderMove planMoveIntoTimecodeFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                      const std::string& timecodeGuid);
// Makes the track a direct child of its timecode's folder track (first child when it moves).
bool moveTrackIntoTimecodeFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                 const std::string& timecodeGuid);
} // namespace tvrn::detail
